#pragma once
// The Qt busy cursor: an application-wide override cursor. Installed by
// InstallQtServices; needs a QGuiApplication.

void InstallQtBusyCursor();
