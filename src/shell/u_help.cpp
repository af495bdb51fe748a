/*
 * Builds a tabbed help window entirely in its constructor from HTML literals compiled into the
 * program, so its text needs no file on disk. Each literal passes through one helper that turns it
 * into a tab, and the pages then need no further calls.
 */
#include "shell/u_help.h"

#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

// The constructor does not set this; it stays null until the window's creator assigns it.
Tf_help* f_help = nullptr;

namespace {

// In these raw literals a closing parenthesis directly followed by an ASCII double quote would end
// the text early.
const char* const terms_html = R"(
<h3>常用术语</h3>
<p><b>红号（主号）</b>：每期开出的六个主号码，双色球为 01 至 33。<b>蓝号（特别号）</b>：每期另开的一个号码，双色球为 01 至 16。</p>
<p><b>胆码</b>：认定必出的号码。组号时每注都包含全部胆码，其余位置从可选号码中补足。</p>
<p><b>杀号</b>：认定不出的号码，组号时从可选号码中去掉。<b>定胆</b>：用公式推出胆码。</p>
<p><b>大小</b>：号码不超过号码范围一半的为小号，其余为大号；尾数 0 至 4 为小尾，5 至 9 为大尾。</p>
<p><b>奇偶</b>：除以 2 余 1 的为奇数，整除的为偶数。<b>质合</b>：本程序把 1 与质数 2、3、5、7、11…… 算作质数，其余为合数。</p>
<p><b>和值</b>：六个红号之和。<b>和尾</b>：和值的个位数。<b>尾数</b>：号码的个位数。</p>
<p><b>跨度</b>：最大红号减最小红号。<b>AC 值</b>：六个红号两两之差中不同差值的个数减 5。</p>
<p><b>012 路</b>：号码除以 3 的余数，余 0 为 0 路，余 1 为 1 路，余 2 为 2 路。</p>
<p><b>分区</b>：把红号范围平均分成若干段，每段为一区，零头归入后面的区。</p>
<p><b>遗漏</b>：某号码或某指标值自上次出现以来经过的期数。<b>振幅</b>：相邻两期指标值之差的绝对值。</p>
<p><b>冷号、温号、热号</b>：在最近若干期内出现次数不超过冷号次数的为冷号，达到热号次数的为热号，其余为温号。</p>
<p><b>重号</b>：与上一期相同的号码。<b>邻号</b>：与上一期号码相差 1 的号码。<b>孤号</b>：既非重号也非邻号的号码。</p>
<p><b>容错</b>：允许一注号码不满足若干个条件仍被保留。</p>
)";

// Menu and tab captions quoted here repeat those set in Tf_main::build_window, so a renaming there
// must be carried over by hand.
const char* const usage_html = R"(
<h3>使用说明</h3>
<p>1. 启动后程序先更新开奖数据，然后打开“综合分析”页。其他页面从“组件”菜单打开；双击页签可以关闭当前页签。</p>
<p>2. “数据维护 → 数据更新”中可以逐期添加、修改、删除开奖数据，也可以从文本文件导入或导出。每次修改都立即存盘。</p>
<p>3. “数据维护 → 彩种选择”中可以切换或设置彩种。每个彩种有自己的开奖数据文件。</p>
<p>4. “指标管理”中选择系统指标或输入公式，按“开始剖析”即在“指标剖析”页中查看其遗漏、走势和特性图表。</p>
<p>5. “定胆杀号”中为红号、蓝号编写杀号与定胆公式，回测其历史准确率。</p>
<p>6. “超强组号”中选择可选号码与胆码，勾选过滤条件并设定取值，按“开始过滤”得到符合条件的组合，可保存为文本文件。</p>
<p>7. “设置”页说明当前彩种红号的分区方法和形态取值的含义。</p>
)";

// By the left-to-right rule stated here, 2+3*4 gives 20, not 14.
const char* const hints_html = R"(
<h3>理解提示</h3>
<p>公式由整数、指标代码、括号和 + - * / % 组成，严格从左到右计算，没有先乘除后加减；公式中不能有空格。</p>
<p>“[n]”写在指标代码前表示取相隔 n 期的值，例如 [-1]z_hw 是上一期的和尾。</p>
<p>过滤条件越多、取值越窄，得到的组合越少，但漏掉开奖号码的可能也越大。用“容错”给条件留出余地。</p>
<p>所有统计只反映历史数据，不能保证未来的开奖结果，请理性购彩。</p>
)";

// The browser is created without a parent; addTab hands it to the tab widget, which then deletes
// it.
QTextBrowser* make_page(QTabWidget* pc, const char* name, const QString& caption, const char* html)
{
    auto* b = new QTextBrowser;
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(true);
    b->setHtml(QString::fromUtf8(html));
    pc->addTab(b, caption);
    return b;
}

} // namespace

Tf_help::Tf_help(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_help"));
    setWindowTitle(QStringLiteral("帮助"));
    setFixedSize(client_width, client_height);

    pc_help = new QTabWidget(this);
    pc_help->setObjectName(QStringLiteral("pc_help"));
    // Call order fixes tab order, and the first page added becomes the current one.
    re_terms = make_page(pc_help, "re_terms", QStringLiteral("常用术语"), terms_html);
    re_usage = make_page(pc_help, "re_usage", QStringLiteral("使用说明"), usage_html);
    re_hints = make_page(pc_help, "re_hints", QStringLiteral("理解提示"), hints_html);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pc_help);

    move(0, 60);
}
