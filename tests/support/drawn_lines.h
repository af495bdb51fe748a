#pragma once
// What a test sees of the texts and the chart's own lines a drawing sets, and the findings the
// drawn-text check makes of them: a text crossed by a frame, axis, tick or guide line, and a text
// of a plot lying outside it.
#include "core/chart_labels.h"
#include "platform/canvas.h"

#include <QStringList>
#include <vector>

namespace vztest {

// The texts and lines drawn while it lives.
class recording {
public:
    recording()
    {
        platform::record_drawn_texts(&texts);
        platform::record_drawn_lines(&lines);
    }
    ~recording()
    {
        platform::record_drawn_texts(nullptr);
        platform::record_drawn_lines(nullptr);
    }
    recording(const recording&) = delete;
    recording& operator=(const recording&) = delete;

    const platform::drawn_text* text(const QString& t) const
    {
        for (const platform::drawn_text& d : texts)
            if (d.text == t)
                return &d;
        return nullptr;
    }
    // Each text a line of its picture's own crosses (not the series line, which the rule keeps
    // texts off in its own way), named with the line.
    QStringList crossings() const
    {
        QStringList out;
        for (const platform::drawn_text& t : texts)
            for (const platform::drawn_line& l : lines)
                if (l.picture == t.picture && l.sheet == t.sheet && l.role != platform::line_role::data &&
                    chart_labels::segment_crosses(l.a, l.b, t.box))
                    out << QStringLiteral("\"%1\" (%2,%3 %4x%5) on the line (%6,%7)-(%8,%9)")
                               .arg(t.text)
                               .arg(t.box.x())
                               .arg(t.box.y())
                               .arg(t.box.width())
                               .arg(t.box.height())
                               .arg(l.a.x())
                               .arg(l.a.y())
                               .arg(l.b.x())
                               .arg(l.b.y());
        return out;
    }
    // The texts of a plot that lie outside it.
    QStringList outside_their_plot() const
    {
        QStringList out;
        for (const platform::drawn_text& t : texts)
            if (!t.plot.isEmpty() && !t.plot.contains(t.box))
                out << t.text;
        return out;
    }

    std::vector<platform::drawn_text> texts;
    std::vector<platform::drawn_line> lines;
};

} // namespace vztest
