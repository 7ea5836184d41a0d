#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

// The program's icon: a cartridge with a red label and gold contacts, drawn
// in code at each size so that small sizes stay crisp.
constexpr int kAppIconSizes[] = {16, 32, 48, 64, 96, 128, 256};

QImage drawAppIcon(int size);
// All sizes of kAppIconSizes (needs a QGuiApplication).
QIcon appIcon();
