// Build-time tool: converts the shipped draw history (draw text format) into the binary draw
// file the program opens, reading it with the same reader as the import.
#include "core/draw_text.h"
#include "platform/files.h"

#include <QtEndian>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_drawfile history.txt basedata0.rec\n");
        return 2;
    }
    QString text;
    if (!platform::read_text_file(QString::fromLocal8Bit(argv[1]), text)) {
        std::fprintf(stderr, "make_drawfile: cannot read %s\n", argv[1]);
        return 1;
    }
    const draw_text_read r = read_draw_text(text, true, 33, 16);
    if (!r.ok()) {
        std::fprintf(stderr, "make_drawfile: %s\n", qPrintable(r.errors.join(u'\n')));
        return 1;
    }
    QByteArray out(qsizetype(r.draws.size()) * 84, '\0');
    char* p = out.data();
    for (const draw_numbers& d : r.draws) {
        qint32 rec[21] = {d.issue, d.reds[0], d.reds[1], d.reds[2], d.reds[3], d.reds[4], d.reds[5], d.blue};
        for (qint32 v : rec) {
            qToLittleEndian(v, p);
            p += 4;
        }
    }
    const QString why = platform::save_file(QString::fromLocal8Bit(argv[2]), out);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "make_drawfile: cannot write %s: %s\n", argv[2], qPrintable(why));
        return 1;
    }
    return 0;
}
