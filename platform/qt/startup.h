#pragma once
// What the program hands to the platform layer once its QApplication exists: the
// message service, the input query, colour and folder choosers, the busy cursor
// and the screen size that picking works with.

void InstallQtServices();
