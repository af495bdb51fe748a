#include "combination/matrix_cover.h"

#include <algorithm>
#include <utility>

const std::array<tmatrix_type, 6> matrix_types{{
    {u"中六保五", 0, 6, 5, true},
    {u"中六保四", 1, 6, 4, true},
    {u"中五保五", 2, 6, 5, false},
    {u"中五保四", 3, 5, 4, true},
    {nullptr, 4, 6, 5, false},
    {u"中四保四", 5, 6, 4, false},
}};

int32_t xzjz_type(QStringView text)
{
    for (const tmatrix_type& t : matrix_types)
        if (t.text && text == QStringView(t.text))
            return t.type;
    return 0;
}

txzjz::txzjz()
    : xzcands(std::make_unique<tmatrixset[]>(size_t(cand_room) + 1)),
      xzsubsets(std::make_unique<tmatrixset[]>(size_t(subset_room) + 1))
{
}

void txzjz::set_pool(const std::vector<uint8_t>& selectable, const std::vector<uint8_t>& fixed)
{
    selectable_.clear();
    for (uint8_t n : selectable)
        if (n >= 1 && n <= tzh_state::main_room)
            selectable_.push_back(n);
    std::sort(selectable_.begin(), selectable_.end());
    selectable_.erase(std::unique(selectable_.begin(), selectable_.end()), selectable_.end());
    fixed_.fill(false);
    for (uint8_t n : fixed)
        if (n >= 1 && n <= tzh_state::main_room)
            fixed_[n] = true;
    // The fixed numbers are placed first, ascending, as a run places them.
    fixed_placed_ = {};
    for (int32_t n = 1; n <= tzh_state::main_room && fixed_placed_[0] < 6; ++n)
        if (fixed_[size_t(n)])
            fixed_placed_[size_t(++fixed_placed_[0])] = uint8_t(n);
}

void txzjz::set_keys(const std::array<int32_t, tzh_state::key_numbers + 1>& key1,
                     const std::array<int32_t, tzh_state::key_numbers + 1>& key2)
{
    key1_ = key1;
    key2_ = key2;
}

void txzjz::build_kx_list()
{
    kx_list.clear();
    for (uint8_t n : selectable_)
        kx_list.add(n);
}

bool txzjz::generate(int32_t type, bool filtered, const xzjz_test& test, bool literal)
{
    if (type < 0 || type > 5 || type == 4)
        type = 0;
    test_ = test;
    results.clear();
    codes.clear();
    phases.clear();
    xzcandcount = 0;
    xzsubcount = 0;
    // The stores hold the sets of 33 numbers; callers refuse more before they get here.
    if (int32_t(selectable_.size()) > max_numbers)
        return false;
    placed = fixed_placed_;
    build_kx_list();
    if (literal && !xzhash)
        xzhash = std::make_unique<thash>();
    auto cover = [&](int32_t t) {
        firstpick = -1;
        if (literal) {
            xzhash->clear();
            return xzjz_cover_literal(t, filtered);
        }
        return xzjz_cover(t, filtered);
    };
    if (type != 3) {
        xzjz_prepare(type);
        return cover(type);
    }
    // 中五保四: five-number picks over the four-number sets first; their five numbers are then the
    // sets that six-number picks must hold.
    gen_subsets(kx_list.count() + 1, 5, 0);
    gen_subsets(kx_list.count() + 1, 4, -1);
    cover(3);
    xzsubcount = 0;
    for (const tcombo& r : results) {
        tmatrixset s{};
        std::copy_n(r.begin(), 5, s.begin());
        xzsubsets[size_t(++xzsubcount)] = s;
    }
    results.clear();
    codes.clear();
    build_kx_list();  // the plain cover leaves its last candidate there
    xzcandcount = 0;
    gen_subsets(kx_list.count() + 1, 6, 0);
    return cover(4);
}

void txzjz::gen_subsets(int32_t position, int32_t k, int32_t target)
{
    const int32_t have = placed[0];
    if (k < 0 || k > 6 || have > k || position + have < k + 1)
        return;
    if (have == k) {
        tmatrixset s{};
        std::copy_n(placed.begin() + 1, k, s.begin());
        std::sort(s.begin(), s.begin() + k);
        if (target == 0) {
            if (xzcandcount < cand_room)
                xzcands[size_t(++xzcandcount)] = s;
        } else if (xzsubcount < subset_room) {
            xzsubsets[size_t(++xzsubcount)] = s;
        }
        return;
    }
    if (position == 1)
        return;
    const int32_t c = kx_list.get(position - 1);
    if (c >= 1 && c <= tzh_state::main_room && !fixed_[size_t(c)]) {
        placed[size_t(++placed[0])] = uint8_t(c);
        gen_subsets(position - 1, k, target);
        --placed[0];
    }
    gen_subsets(position - 1, k, target);
}

void txzjz::xzjz_prepare(int32_t type)
{
    const int32_t from = kx_list.count() + 1;
    gen_subsets(from, 6, 0);
    gen_subsets(from, matrix_types[size_t(type)].k, -1);
}

void txzjz::add_pick(const tmatrixset& set, bool filtered, uint8_t code)
{
    results.push_back(set);
    codes.push_back(0);
    if (!filtered)
        return;
    const int32_t p = int32_t(results.size()) - 1;
    if (code != 0) {
        codes[size_t(p)] = code;
        return;
    }
    // Exact picks stay ahead of tolerated ones, in the order they were made.
    while (exactend != p && codes[size_t(exactend)] == 0)
        ++exactend;
    if (exactend == p) {
        codes[size_t(p)] = 0;
        return;
    }
    std::swap(results[size_t(exactend)], results[size_t(p)]);
    codes[size_t(p)] = codes[size_t(exactend)];
    codes[size_t(exactend)] = 0;
    ++exactend;
}

// ---------------------------------------------------------------------------------------------
// The ranked cover

namespace {

// C(n, r) for n <= 40, r <= 7.
struct binomial_table {
    std::array<std::array<int32_t, 8>, 41> c{};
    binomial_table()
    {
        for (int n = 0; n <= 40; ++n) {
            c[size_t(n)][0] = 1;
            for (int r = 1; r <= 7; ++r)
                c[size_t(n)][size_t(r)] = n == 0 ? 0 : c[size_t(n - 1)][size_t(r - 1)] + c[size_t(n - 1)][size_t(r)];
        }
    }
    int32_t operator()(int n, int r) const { return c[size_t(n)][size_t(r)]; }
};
const binomial_table cover_binom;

// The rank of a set of distinct indices in ascending order among all sets of its size
// (colexicographic): a dense number, so sets index flat arrays.
inline int32_t rank_of(const int8_t* a, int r)
{
    int32_t v = 0;
    for (int j = 0; j < r; ++j)
        v += cover_binom(a[j], j + 1);
    return v;
}

// Maximum over positions, with the search the scan needs: the first position from `from` on
// whose value exceeds a threshold.
class max_tree {
public:
    static constexpr int16_t none = -2;  // below every threshold the scan uses (its best starts at -1)

    explicit max_tree(int32_t n)
    {
        size_ = 1;
        while (size_ < std::max(n, 1))
            size_ <<= 1;
        v_.assign(size_t(2 * size_), none);
    }
    void assign_leaves(const std::vector<int16_t>& leaves)
    {
        std::copy(leaves.begin(), leaves.end(), v_.begin() + size_);
        for (int32_t i = size_ - 1; i >= 1; --i)
            v_[size_t(i)] = std::max(v_[size_t(2 * i)], v_[size_t(2 * i + 1)]);
    }
    void set(int32_t pos, int16_t value)
    {
        int32_t i = pos + size_;
        v_[size_t(i)] = value;
        for (i >>= 1; i >= 1; i >>= 1) {
            const int16_t m = std::max(v_[size_t(2 * i)], v_[size_t(2 * i + 1)]);
            if (v_[size_t(i)] == m)
                break;
            v_[size_t(i)] = m;
        }
    }
    int16_t at(int32_t pos) const { return v_[size_t(pos + size_)]; }
    // -1 when no position from `from` on exceeds x.
    int32_t first_above(int32_t from, int16_t x) const
    {
        if (from >= size_)
            return -1;
        int32_t i = from + size_;
        if (v_[size_t(i)] > x)
            return from;
        for (;;) {
            while (i & 1) {  // a right child: its parent's right part is done
                i >>= 1;
                if (i <= 1)
                    return -1;
            }
            ++i;  // the right sibling holds the positions that follow
            if (v_[size_t(i)] > x)
                break;
        }
        while (i < size_)
            i = v_[size_t(2 * i)] > x ? 2 * i : 2 * i + 1;
        return i - size_;
    }

private:
    int32_t size_ = 1;
    std::vector<int16_t> v_;
};

// The positions (0-based) of every r-subset of n places.
std::vector<std::array<int8_t, 6>> subset_patterns(int n, int r)
{
    std::vector<std::array<int8_t, 6>> out;
    std::array<int8_t, 6> p{};
    auto walk = [&](auto& self, int from, int depth) -> void {
        if (depth == r) {
            out.push_back(p);
            return;
        }
        for (int i = from; i <= n - (r - depth); ++i) {
            p[size_t(depth)] = int8_t(i);
            self(self, i + 1, depth + 1);
        }
    };
    walk(walk, 0, 0);
    return out;
}

} // namespace

bool txzjz::xzjz_cover(int32_t type, bool filtered)
{
    // Every set of a phase holds all fixed numbers, so a set is known by its other numbers, and
    // those are ranked among the numbers that are selectable and not fixed.
    const tmatrix_type& t = matrix_types[size_t(type)];
    const int32_t nfixed = fixed_placed_[0];
    const int mf = t.size - nfixed, kf = t.k - nfixed;
    std::array<int8_t, tzh_state::main_room + 1> index{};
    index.fill(-1);
    int nfree = 0;
    for (uint8_t n : selectable_)
        if (!fixed_[n])
            index[n] = int8_t(nfree++);
    exactend = 0;
    tmatrix_phase phase{type, xzcandcount, xzsubcount, 0, 0};
    const int32_t total = xzsubcount;
    int32_t covered = 0;
    int32_t c = xzcandcount;
    auto done = [&] {
        phase.picks = int32_t(results.size());
        phase.covered = covered;
        phases.push_back(phase);
        return covered >= total;
    };
    if (covered >= total || c <= 0 || mf < 0 || kf < 0 || kf >= mf)
        return done();

    auto free_part = [&](const tmatrixset& s, int n, int8_t* out) {
        int r = 0;
        for (int i = 0; i < n; ++i)
            if (index[s[size_t(i)]] >= 0)
                out[r++] = index[s[size_t(i)]];
        return r;
    };

    // The sets to cover, by rank: 1 still to cover, 2 covered, 0 no set of this phase.
    std::vector<uint8_t> state(size_t(cover_binom(nfree, kf)), 0);
    for (int32_t s = 1; s <= total; ++s) {
        int8_t a[6];
        if (free_part(xzsubsets[size_t(s)], t.k, a) == kf)
            state[size_t(rank_of(a, kf))] = 1;
    }

    // Candidates are known by their rank; `order` is the scan's order, which starts as the walk's.
    const int32_t n = c;
    // The counts are what every covered set touches, so they sit apart, two bytes a candidate.
    struct counts {
        uint8_t fresh = 0;  // subsets still to cover; `gone` once removed
        uint8_t old = 0;    // subsets covered
    };
    constexpr uint8_t gone = 0xFF;
    struct cand_info {
        int32_t at = -1;    // position in `order`
        int32_t walk = -1;  // place in xzcands
        int8_t tested = 0;  // 1: passed the test (a failing candidate leaves at once)
        uint8_t code = 0;   // the code its test left
    };
    std::vector<counts> cs(size_t(cover_binom(nfree, mf)));
    std::vector<cand_info> info(cs.size());
    std::vector<int32_t> order(static_cast<size_t>(n));
    const auto patterns = subset_patterns(mf, kf);
    for (int32_t id = 0; id < n; ++id) {
        int8_t a[6];
        free_part(xzcands[size_t(id) + 1], t.size, a);
        const int32_t r = rank_of(a, mf);
        int cnt = 0;
        for (const auto& p : patterns) {
            int8_t sub[6];
            for (int j = 0; j < kf; ++j)
                sub[j] = a[p[size_t(j)]];
            cnt += state[size_t(rank_of(sub, kf))] == 1 ? 1 : 0;
        }
        cs[size_t(r)].fresh = uint8_t(cnt);
        info[size_t(r)].at = id;
        info[size_t(r)].walk = id;
        order[size_t(id)] = r;
    }

    // A candidate the scan would drop when it meets it stands above every count. The tree learns
    // of a drop at once; a lowered count it learns lazily, when a search stops at the candidate,
    // since a stored count above the true one can only make a search stop early, never late.
    constexpr int16_t drop = 1000;
    const bool no_overlap = t.no_overlap;
    auto dropped = [&](const counts& x) { return x.fresh == 0 || (no_overlap && x.old > 0); };
    auto key = [&](int32_t r) -> int16_t {
        const counts& x = cs[size_t(r)];
        return dropped(x) ? drop : int16_t(x.fresh);
    };
    max_tree tree(n);
    {
        std::vector<int16_t> leaves(static_cast<size_t>(n));
        for (int32_t j = 0; j < n; ++j)
            leaves[size_t(j)] = key(order[size_t(j)]);
        tree.assign_leaves(leaves);
    }
    // Overwrites position j with the last candidate.
    auto remove_at = [&](int32_t j) {
        const int32_t last = c - 1;
        cs[size_t(order[size_t(j)])].fresh = gone;
        if (j != last) {
            order[size_t(j)] = order[size_t(last)];
            info[size_t(order[size_t(j)])].at = j;
            tree.set(j, key(order[size_t(j)]));
        }
        tree.set(last, max_tree::none);
        --c;
    };
    const bool tests = filtered && type != 3 && test_;
    // The test of a candidate depends on nothing but its numbers: a passing one is tested once.
    auto passes = [&](int32_t r, uint8_t& code) {
        cand_info& x = info[size_t(r)];
        if (x.tested == 0) {
            uint8_t cc = 0;
            if (!test_(xzcands[size_t(x.walk) + 1], cc))
                return false;
            x.tested = 1;
            x.code = cc;
        }
        code = x.code;
        return true;
    };
    // Each set the pick covers lowers the count of every candidate that holds it.
    const int d = mf - kf;
    std::vector<int8_t> others;
    auto cover_set = [&](const int8_t* sub) {
        others.clear();
        for (int x = 0, j = 0; x < nfree; ++x) {
            if (j < kf && sub[j] == x)
                ++j;
            else
                others.push_back(int8_t(x));
        }
        int8_t add[6];
        auto visit = [&](auto& self, int from, int depth) -> void {
            if (depth == d) {
                int8_t merged[6];
                int a = 0, b = 0, m = 0;
                while (a < kf || b < d)
                    merged[m++] = (b >= d || (a < kf && sub[a] < add[b])) ? sub[a++] : add[b++];
                const int32_t r = rank_of(merged, mf);
                counts& x = cs[size_t(r)];
                if (x.fresh == gone)
                    return;
                const bool was = dropped(x);
                --x.fresh;
                ++x.old;
                if (!was && dropped(x))
                    tree.set(info[size_t(r)].at, drop);
                return;
            }
            for (int i = from; i < int(others.size()); ++i) {
                add[depth] = others[size_t(i)];
                self(self, i + 1, depth + 1);
            }
        };
        visit(visit, 0, 0);
    };

    int32_t bound = 100000;
    while (covered < total) {
        if (c <= 0)
            break;
        int32_t best = -1, pick = -1;
        uint8_t code = 0;
        if (type != 4 && firstpick == -1) {
            // The first pick of a phase is taken as it stands, with the score of a full candidate.
            firstpick = 0;
            if (tests) {
                while (c > 0 && !passes(order[0], code))
                    remove_at(0);
                if (c == 0)
                    break;
            }
            best = 6;
            pick = 0;
        } else {
            bool stop = false;
            int32_t i = 0;
            for (;;) {
                const int32_t j = tree.first_above(i, int16_t(best));
                if (j < 0)
                    break;
                const int32_t r = order[size_t(j)];
                const int16_t k = key(r);
                if (k != tree.at(j)) {
                    tree.set(j, k);
                    if (k <= best) {
                        i = j + 1;
                        continue;
                    }
                }
                if (k == drop) {
                    if (c == 1) {
                        stop = true;
                        break;
                    }
                    remove_at(j);
                    i = j;
                    continue;
                }
                if (tests) {
                    uint8_t cc = 0;
                    if (!passes(r, cc)) {
                        remove_at(j);
                        if (c == 0) {
                            stop = true;
                            break;
                        }
                        i = j;
                        continue;
                    }
                    code = cc;
                }
                best = k;
                pick = j;
                if (best == bound)
                    break;
                i = j + 1;
            }
            if (stop || best == -1)
                break;
        }
        bound = best;
        const int32_t r = order[size_t(pick)];
        const tmatrixset& chosen = xzcands[size_t(info[size_t(r)].walk) + 1];
        add_pick(chosen, filtered, code);
        int8_t a[6];
        free_part(chosen, t.size, a);
        for (const auto& p : patterns) {
            int8_t sub[6];
            for (int j = 0; j < kf; ++j)
                sub[j] = a[p[size_t(j)]];
            uint8_t& st = state[size_t(rank_of(sub, kf))];
            if (st != 1)
                continue;
            st = 2;
            ++covered;
            cover_set(sub);
        }
        remove_at(pick);
    }
    return done();
}
