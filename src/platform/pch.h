#pragma once
// The headers every unit pulls in anyway, compiled once per build. Kept small on purpose: the whole
// QtCore, QtGui and QtWidgets modules made a header of 300 MB whose loading cost each unit more
// than it saved, and even the widget classes most forms use did not pay for their weight. A unit
// includes the Qt classes it uses itself.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
