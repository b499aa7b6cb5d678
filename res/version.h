// The version, defined once for the version resource and the About box.
#pragma once

#define QV_VERSION_NUM 1, 0, 0, 1
#define QV_VERSION_STR "1.0.0.1"
#define QV_ABOUT_VERSION "Quorvane, Version 1.0"
#define QV_EXE_NAME "Quorvane.exe"
