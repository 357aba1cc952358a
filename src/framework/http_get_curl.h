#pragma once

#include "framework/http_get.h"

// HttpGet and InitHttpClient as libcurl does them. They live in the HTTP
// client module, which the program loads on its first download; everything
// else reaches them through http_get.h.
void InitCurlHttpClient();
HttpGetResult CurlHttpGet(const HttpGetRequest& request);
