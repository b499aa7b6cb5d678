// What the framework knows of the running program without its application object: the module
// that holds the resources, its display name, and the message box captioned with it. The
// application object fills these in at start-up; until then they fall back to the executable.
#pragma once

#include <windows.h>

#include "framework/String.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
// The display name: the executable's file name without its extension.
const char* AfxGetAppName();
void AfxSetAppName(const CString& name);
// The window that owns a message box when no window of the thread is active: the main window.
void AfxSetMainWindowSource(HWND (*mainWindow)());
// A modal message box captioned with the display name, owned by the active window.
int AfxMessageBox(const char* text, UINT type = MB_OK);
// The full path of a module (the executable for none), however long.
CString AfxGetModuleFileName(HMODULE module = nullptr);
// The display name for an executable path: its file name without the extension.
CString AfxDisplayNameFromPath(const CString& path);
