// The application: prepares the common controls, picks the installer mode and runs the dialog.
#pragma once

#include "framework/App.h"

class CQuorvaneApp : public CWinAppEx {
public:
    CQuorvaneApp();
    ~CQuorvaneApp() override;
    CMessageMap GetMessageMap() const override;
    BOOL InitInstance() override;
    // The exit code of the run: the dialog's outcome, or the unattended run's.
    int ExitInstance() override { return m_exitCode; }

private:
    int m_exitCode = 0;
};

// Loads the common-controls library from the system folder only, never from beside the
// executable, and registers its window classes.
void InitCommonControlsFromSystem();
