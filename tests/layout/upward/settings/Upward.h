#pragma once
// A settings header that reaches up into the toolkit: the include check must reject this tree.
#include "toolkit/Form.h"
