/* For scripts/android-check: the cross C library's <sys/cdefs.h>, plus the API-level
 * annotations that bionic's adds and the NDK's API headers use (a declaration marked as
 * introduced at a level above the target's is an error to call unguarded). */
#include_next <sys/cdefs.h>

#ifndef __INTRODUCED_IN
#define __INTRODUCED_IN(api_level) \
  __attribute__((__availability__(android, introduced = api_level)))
#define __INTRODUCED_IN_32(api_level) __INTRODUCED_IN(api_level)
#define __INTRODUCED_IN_64(api_level) __INTRODUCED_IN(api_level)
#define __DEPRECATED_IN(api_level) \
  __attribute__((__availability__(android, deprecated = api_level)))
#define __REMOVED_IN(api_level) __attribute__((__availability__(android, obsoleted = api_level)))
#endif

#ifndef __RENAME_IF_FILE_OFFSET64
#if defined(__USE_FILE_OFFSET64) && !defined(__LP64__)
#define __RENAME_IF_FILE_OFFSET64(func) __asm__(#func)
#else
#define __RENAME_IF_FILE_OFFSET64(func)
#endif
#endif
