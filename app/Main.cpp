// The single application object, built during static initialisation.
#include "app/QuorvaneApp.h"

CQuorvaneApp theApp;
