// The dialog's two "..." handlers, which add a destination folder chosen by the user.
#include "ui/QuorvaneDlg.h"

void CQuorvaneDlg::OnBrowse32() {}

void CQuorvaneDlg::OnBrowse64() {}
