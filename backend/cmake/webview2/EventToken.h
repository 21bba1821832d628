// The WebView2 header includes "EventToken.h"; MinGW-w64 ships the same declarations as
// eventtoken.h, and its file names are lower case.
#pragma once
#include <eventtoken.h>
