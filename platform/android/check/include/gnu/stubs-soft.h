/* For scripts/android-check: the 32-bit ARM Android ABI passes floating-point arguments in
 * integer registers (softfp), and the armhf C library's headers, which stand in for bionic's,
 * choose their list of unimplemented functions by that ABI but ship only the hard-float list.
 * The list only marks functions that always fail; none is needed. */
