#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One draw: 21 signed 32-bit fields addressed by index. The draw file stores them as
// 84-byte little-endian records, no header.
struct tdrawrec {
    static constexpr int issue = 0;
    static constexpr int red1 = 1;   // red1..red6 are indexes 1..6, ascending numbers
    static constexpr int red6 = 6;
    static constexpr int blue = 7;
    static constexpr int mark = 8;
    static constexpr int spare9 = 9;
    static constexpr int value = 10;
    static constexpr int value2 = 11;
    static constexpr int value_yl = 12;
    static constexpr int value_ylzf = 13;
    static constexpr int field_count = 21;
    static constexpr int byte_size = 84;

    std::array<int32_t, field_count> f{};

    int32_t& operator[](int i) { return f[size_t(i)]; }
    int32_t operator[](int i) const { return f[size_t(i)]; }
};

// Reserved issues of pseudo draws.
constexpr int32_t prediction_issue = 9999999;
constexpr int32_t candidate_issue = 9999998;

// The draw history of one lottery type in memory, in issue order, with one shared cursor.
class t_s_dm {
public:
    enum : uint8_t { st_edit = 0, st_key = 1, st_browse = 2 };

    t_s_dm();

    void setfilename(const QString& name);
    QString getfilename() const;
    bool open();

    int32_t recordcount() const { return count; }
    void setrecordcount(int32_t n);
    int32_t recno() const { return current; }
    void setrecno(int32_t n);
    bool isempty() const { return count == 0; }

    // Field i of the current record; no bounds checks on the hot path beyond the index.
    int32_t fieldvalue(int i) const { return records[size_t(current)][i]; }
    void setfieldvalue(int i, int32_t v);

    void edit() { state = st_edit; }
    void setkey() { state = st_key; }
    bool gotokey();
    void append();
    // Sorts by issue and rewrites the file; false (and the user told) when the write failed.
    bool post();
    // Removes the current record, then posts.
    bool del();

    void first();
    void last();
    void next();
    void prior();
    int32_t moveby(int32_t n);
    bool bof() const { return bofflag; }
    bool eof() const { return eofflag; }

    // Direct record access for readers that walk many draws (1-based, 1..count).
    const tdrawrec& record(int32_t n) const { return records[size_t(n)]; }
    tdrawrec& record(int32_t n) { return records[size_t(n)]; }
    int32_t capacity() const { return capacity_; }

    // The data members the rest of the system reads by name.
    std::vector<tdrawrec> records;  // slot 0 unused
    uint8_t state = st_browse;
    bool bofflag = true;
    bool eofflag = true;
    QString filename;
    int32_t count = 0;
    int32_t current = 0;
    int32_t keyfield = 0;
    int32_t keyvalue = 0;

private:
    int32_t capacity_ = 1000;
};
