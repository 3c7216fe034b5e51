// The program's logo, drawn: the name above a ball between two flippers.
#pragma once

#include <QImage>
#include <QPixmap>

namespace tc {

QImage tablecrateLogoImage(int width, int height);
QPixmap tablecrateLogo(int width, int height);

}  // namespace tc
