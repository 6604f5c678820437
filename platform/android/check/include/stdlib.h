/* For scripts/android-check: the cross C library's <stdlib.h>, with the API level from which
 * bionic has each of its functions that the app could reach for and that came after the app's
 * lowest level, so that a call to one is an error (the NDK's headers hide them). */
#include_next <stdlib.h>

#if defined(__ANDROID__) && defined(__cplusplus)
extern "C" {
#endif
#if defined(__ANDROID__)
int mkostemp(char* __template, int __flags) __INTRODUCED_IN(23);
int mkostemps(char* __template, int __suffix_length, int __flags) __INTRODUCED_IN(23);
#endif
#if defined(__ANDROID__) && defined(__cplusplus)
}
#endif
