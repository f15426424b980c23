// The pictures of the wizard pages and of the properties box, drawn in code so that the library
// carries no image files.
#pragma once

#include <QPixmap>
#include <QString>

namespace tav::element::pictures {

// The wizard's title picture: a key cap with an LED, at the given size in pixels.
QPixmap TitlePicture(const QSize& size);
// The small "remove" pictures of page 1's delete button and page 2's LED delete button.
QPixmap DeletePicture();
// The warning shown when page 2 has no LED function left to offer.
QPixmap AttentionPicture();
// The element kind images of the properties box, keyed "BUTTON", "KEYSWITCH" and "LED"; a null
// pixmap for any other key.
QPixmap ElementKindPicture(const QString& key);

} // namespace tav::element::pictures
