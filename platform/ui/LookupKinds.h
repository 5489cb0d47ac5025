#pragma once
// The lookup kinds and their statements live with the accounting data; the
// code-search controls keep reaching them under this name.
#include "platform/accounting/LookupKinds.h"
