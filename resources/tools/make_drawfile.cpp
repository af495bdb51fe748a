// Build-time tool: converts the shipped draw history (one draw a line: issue, six main numbers,
// special number) into the binary draw file the program opens, 84-byte little-endian records.
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_drawfile history.txt basedata0.rec\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "make_drawfile: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray out;
    int line_no = 0;
    while (!in.atEnd()) {
        ++line_no;
        const QList<QByteArray> parts = in.readLine().simplified().split(' ');
        if (parts.size() == 1 && parts[0].isEmpty())
            continue;
        if (parts.size() < 8) {
            std::fprintf(stderr, "make_drawfile: line %d has fewer than 8 numbers\n", line_no);
            return 1;
        }
        qint32 rec[21] = {};
        for (int i = 0; i < 8; ++i) {
            bool ok = false;
            rec[i] = parts[i].toInt(&ok);
            if (!ok) {
                std::fprintf(stderr, "make_drawfile: line %d: bad number\n", line_no);
                return 1;
            }
        }
        for (qint32 v : rec)
            for (int b = 0; b < 4; ++b)
                out.append(char((quint32(v) >> (8 * b)) & 0xff));
    }
    QSaveFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        std::fprintf(stderr, "make_drawfile: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
