// Whether the tests are built with the address checker. GCC says so with __SANITIZE_ADDRESS__,
// clang only through __has_feature: a test that looked for the first alone was never built here.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZOR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOR_TEST_ASAN 1
#endif
#endif
