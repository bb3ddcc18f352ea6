// The analysis commands of the main window: calculate and select.
#pragma once
