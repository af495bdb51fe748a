#pragma once
// Headers nearly every unit includes; compiled once per build.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
