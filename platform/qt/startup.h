#pragma once
// What the program hands to the platform layer once its QApplication exists: the
// message, busy-cursor and file-dialog services, the input query, colour and
// folder choosers, the canvas factory, the printer and the screen size that picking works with.

void InstallQtServices();
