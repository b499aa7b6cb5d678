// The one list of resource, command and control ids, shared by the resource script and the code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN 102
#define IDR_MAINFRAME 128
#define IDB_LOGO32 129
#define IDB_LOGO64 130
#define IDB_WASTEBIN 131

// System-menu command of the About entry; the low four bits belong to the system.
#define IDM_ABOUTBOX 0x0010

#define IDC_UNINSTALL 3
#define IDC_HOSTS32 1000
#define IDC_EXTRA32 1001
#define IDC_BROWSE32 1002
#define IDC_HOSTS64 1003
#define IDC_EXTRA64 1004
#define IDC_BROWSE64 1005
#define IDC_EXTRA32_LABEL 1006
#define IDC_EXTRA64_LABEL 1007
#define IDC_HOSTS32_LABEL 1008
#define IDC_HOSTS64_LABEL 1009
#define IDC_PICTURE32 1010
#define IDC_PICTURE64 1011
#define IDC_PICTURE_UNINSTALL 1012

// The path box that the folder chooser adds to the shell's browse window.
#define IDC_PATH_EDIT 14148

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
