#pragma once
// The rotation matrix (旋转矩阵): a greedy choice of combinations that together hold every k-number
// subset of the selectable numbers. Everything the cover decides is fixed by its walk orders and
// its removal rule (a removed candidate is overwritten by the last one), so the picks, their order
// and their codes follow from the pool alone.
//
// Two covers share the stores and the walk: the plain one (`xzjz_cover_literal`), which counts
// every candidate's subsets in the hash set at every scan and is kept as the reference, and the
// ranked one (`xzjz_cover`), which takes the same steps on flat arrays: each candidate's count of
// subsets still to cover is kept up to date as picks cover sets, and a max tree finds where the
// plain scan would stop next. Both give the same picks, order, codes and covered count.
#include "combination/zh_state.h"
#include "core/combination_stats.h"
#include "core/lists.h"

#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A set of the matrix: up to six numbers ascending, the places after them 0.
using tmatrixset = std::array<uint8_t, 6>;

// The matrix types: the first five are the items of the type box, 4 is the second phase of 中五保四.
struct tmatrix_type {
    const char16_t* text;  // the type box's text; null for the second phase
    int32_t type;
    int32_t size;          // numbers of a candidate
    int32_t k;             // numbers of a set to cover
    bool no_overlap;       // a candidate sharing a covered set is dropped
};
extern const std::array<tmatrix_type, 6> matrix_types;  // by type 0..5
// The type of the type box's text; a typed text that names no type is 0 (中六保五).
int32_t xzjz_type(QStringView text);

// The test of one candidate of six numbers, ascending: whether it passes, and the code it leaves
// (0 exact, else the code of a tolerated miss). Null: every candidate may be picked (旋转缩水).
using xzjz_test = std::function<bool(const tcombo& combo, uint8_t& code)>;

// What one cover phase saw, for the caller's figures.
struct tmatrix_phase {
    int32_t type = 0;
    int32_t candidates = 0;
    int32_t sets = 0;
    int32_t picks = 0;
    int32_t covered = 0;
};

class txzjz {
public:
    static constexpr int32_t cand_room = 1107568;  // C(33, 6)
    static constexpr int32_t subset_room = 237336;  // C(33, 5)
    static constexpr int32_t max_numbers = 33;      // selectable numbers the stores are sized for

    txzjz();
    txzjz(const txzjz&) = delete;
    txzjz& operator=(const txzjz&) = delete;

    // The pool of a run: the selectable numbers (kx_list, any order, at most 33) and the fixed
    // numbers (at most six), as the tab's flags give them; the history weights for the hash set.
    void set_pool(const std::vector<uint8_t>& selectable, const std::vector<uint8_t>& fixed);
    void set_keys(const std::array<int32_t, tzh_state::key_numbers + 1>& key1,
                  const std::array<int32_t, tzh_state::key_numbers + 1>& key2);

    // The whole matrix of a run with the type `type` (0, 1, 2, 3 or 5; 3 covers in two phases):
    // the picks land in `results` with their `codes`. `filtered` is the 过滤后旋转 button: only
    // candidates that pass `test` are picked. `literal` takes the reference cover. Returns
    // whether the last phase covered every set; more than 33 selectable numbers give no pick.
    bool generate(int32_t type, bool filtered, const xzjz_test& test, bool literal = false);

    // ---- the walk ----
    // Every k-number set of the fixed numbers plus selectable ones into the candidates (target 0)
    // or the sets to cover (target -1), walking kx_list from `position` - 1 down, each number
    // first taken and then left out, so the sets come in decreasing order read from their
    // largest number down. Starts with position = kx_list count + 1 and the fixed numbers placed.
    void gen_subsets(int32_t position, int32_t k, int32_t target);
    // Types 0, 1, 2, 5: the six-number candidates, then the sets to cover.
    void xzjz_prepare(int32_t type);

    // ---- the covers: the picks are appended to `results` ----
    bool xzjz_cover(int32_t type, bool filtered);
    bool xzjz_cover_literal(int32_t type, bool filtered);
    // The k-subsets of candidate `position` into subbuf (the plain cover's step).
    void combo_subsets(int32_t position, int32_t k);

    // ---- state ----
    std::unique_ptr<tmatrixset[]> xzcands;  // 1..xzcandcount
    int32_t xzcandcount = 0;
    std::unique_ptr<tmatrixset[]> xzsubsets;  // 1..xzsubcount
    int32_t xzsubcount = 0;
    std::unique_ptr<thash> xzhash;  // the plain cover's sets: 1 still to cover, 2 covered
    std::array<tmatrixset, 20> subbuf{};
    uint8_t subcount = 0;
    int32_t firstpick = 0;
    tseqlist kx_list;
    std::array<uint8_t, 7> placed{};  // placed[0] the count, then the numbers

    std::vector<tcombo> results;  // picks in order (the first phase of 中五保四: five numbers)
    std::vector<uint8_t> codes;   // per pick: 0 exact, else a tolerated miss's code
    int32_t exactend = 0;         // 0-based: exact picks stay ahead of tolerated ones
    std::vector<tmatrix_phase> phases;

private:
    void build_kx_list();
    void add_pick(const tmatrixset& set, bool filtered, uint8_t code);
    int32_t hash_of(const tmatrixset& s, int32_t n) const;
    int32_t key_of(const tmatrixset& s, int32_t n) const;

    std::vector<uint8_t> selectable_;
    std::array<bool, tzh_state::main_room + 1> fixed_{};
    std::array<uint8_t, 7> fixed_placed_{};
    std::array<int32_t, tzh_state::key_numbers + 1> key1_{}, key2_{};
    xzjz_test test_;
};
