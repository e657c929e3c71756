// The settings window's resource and control ids, shared by its resource script, its code and
// the test that drives it.
#pragma once

#define IDD_SETTINGS 100

#define IDC_SPEED_LABEL 1001
#define IDC_SPEED 1002
#define IDC_SPEED_ARROWS 1003
#define IDC_VOLUME_LABEL 1004
#define IDC_VOLUME 1005
#define IDC_VOLUME_ARROWS 1006
#define IDC_RESET 1007
#define IDC_PATH_LABEL 1008
#define IDC_PATH 1009
#define IDC_BROWSE 1010
#define IDC_CHECK 1011
#define IDC_INSTALL 1012
#define IDC_UNINSTALL 1013
#define IDC_REPORT_LABEL 1014
#define IDC_REPORT 1015
