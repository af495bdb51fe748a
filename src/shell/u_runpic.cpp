/*
 * Builds the borderless splash window entirely in its constructor: a label as large as the client
 * area takes the picture, and the window is then centred on the screen.
 */
#include "shell/u_runpic.h"
#include "platform/jpeg.h"
#include "platform/screen.h"

#include <QLabel>
#include <QPixmap>

Tf_runpic* f_runpic = nullptr;

Tf_runpic::Tf_runpic(const QString& program_folder, QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_runpic"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(client_width, client_height);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, client_width, client_height);
    // A picture of another size is stretched to 400 x 295, whatever its proportions.
    Image1->setScaledContents(true);
    const QImage picture = platform::load_jpeg(program_folder + QStringLiteral("pic/splash.jpg"));
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));

    move((platform::screen_width() - client_width) / 2, (platform::screen_height() - client_height) / 2);
}
