#pragma once
// What the tests of the formula search and the scheme optimiser share: the settings of the kill
// page's world, a small store or the first draws of the real history in `dm`, the PrintTo of
// texts, and the event loop driven until a window's run ends.
#include "core/shared_state.h"
#include "indicators/u_tdsh.h"
#include "tdsh_fixture.h"
#include "test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace searchgs_test {

class fixture : public tdsh_test::world {
protected:
    // The first n draws of the real history, in memory: irregular enough for misses of every kind.
    static void open_real(int n)
    {
        vztest::load_shared_history(dm);
        dm.setrecordcount(n);
        dm.setrecno(1);
    }
    static int32_t issue(int rec) { return dm.record(rec)[tdrawrec::issue]; }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Drives the event loop while `running` holds, for `ms` at the most.
    template <class F>
    static void run_out(F&& running, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (running() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

// A window fixture on `Base`: the form in `form` created for each test (and the kill page, when a
// test made one, deleted after it).
template <class Base, class Form, Form*& form>
class window_fixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        form = new Form;
    }
    void TearDown() override
    {
        delete f_tdsh;
        f_tdsh = nullptr;
        delete form;
        form = nullptr;
        Base::TearDown();
    }
    static void show()
    {
        form->show();
        QCoreApplication::processEvents();
    }
    static void run_out(int ms = 5000)
    {
        Base::run_out([] { return form->running(); }, ms);
    }
    // The kill page shown on 特别码提胆 with scheme `scheme` and formula `number` chosen.
    static Tf_tdsh::sheet_controls& fqtd_page(int scheme, int number)
    {
        f_tdsh = new Tf_tdsh;
        f_tdsh->show();
        QCoreApplication::processEvents();
        f_tdsh->pc_tdsh->setCurrentIndex(int(tdsh_kind::fqtd));
        Tf_tdsh::sheet_controls& tab = f_tdsh->controls(tdsh_kind::fqtd);
        tab.fa->setCurrentIndex(scheme - 1);
        tab.shgs->setEditText(QString::number(number));
        return tab;
    }
};

} // namespace searchgs_test
