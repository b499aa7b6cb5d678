// The dialog's "Install" and "Un-Install" handlers.
#include "ui/QuorvaneDlg.h"

void CQuorvaneDlg::OnInstall() { OnOK(); }

void CQuorvaneDlg::OnUninstall() { OnOK(); }
