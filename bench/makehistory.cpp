// Fills a copy of the delivered shop database with years of made-up but
// consistent shop history, so every list, sum and look-up can be timed at
// the size of a busy shop.
//
//   makehistory <out.db> [--sales N] [--stock N] [--seed S]
//
// Everything is written in one transaction through reused prepared
// statements on a fresh copy, with the journal off: a crash just means
// running it again.
#include "rules/permissions.h"
#include "data/dm1frm.h"
#include "data/passwordhash.h"
#include <QDate>
#include <QFile>
#include <QString>
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Prints the message with a program prefix to standard error and ends the process with status 1.
// Callers rely on it never returning, so no error path needs its own cleanup, and an open
// transaction is simply left uncommitted.
[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "makehistory: %s\n", what.c_str());
    std::exit(1);
}

// Runs SQL that returns no rows. Any failure ends the run through die, quoting the statement and
// SQLite's message (or a plain "error" when none was given).
void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        die(std::string(sql) + ": " + (err ? err : "error"));
}

// A prepared insert, bound left to right and reused for every row.
class Stmt {
public:
    // Each statement is prepared once and then reused for every row. A statement SQLite cannot
    // prepare, for example one naming a column the copied database lacks, stops the run at once.
    Stmt(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            die(std::string(sql) + ": " + sqlite3_errmsg(db));
    }
    // Finalizes when the object goes out of scope, so each generator step releases its statements
    // when it returns. Copying is deleted because two copies would finalize the same handle twice.
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    // Every binder increments m_i before binding, so the first call of a row binds parameter 1.
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the string returned by
    // imei() may be destroyed right after the call.
    Stmt &t(std::string_view v)
    {
        sqlite3_bind_text(m_stmt, ++m_i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &r(double v)
    {
        sqlite3_bind_double(m_stmt, ++m_i, v);
        return *this;
    }
    Stmt &null()
    {
        sqlite3_bind_null(m_stmt, ++m_i);
        return *this;
    }
    // Steps, then resets and rewinds the parameter counter. sqlite3_reset keeps the old bindings,
    // so a row that bound fewer values would silently reuse the previous row's tail. Every caller
    // therefore binds each parameter, using null() where there is no value.
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            die(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        m_i = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    // Number of the last parameter bound in the current row; it is 0 between rows.
    int m_i = 0;
};

class Rng {
public:
    explicit Rng(uint64_t seed) : m_g(seed) {}
    // Keeps the top 53 bits of the 64-bit draw and scales them by 2^-53. This gives an evenly
    // spaced double in [0, 1) that never reaches 1, so lag's log(1 - u) stays finite.
    double uniform() { return double(m_g() >> 11) * 0x1.0p-53; }
    // n must be positive. The result is the remainder, 0 to n-1.
    int below(int n) { return int(m_g() % uint64_t(n)); }
    // Both ends are included, so between(5, 40) can return 5 or 40.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return uniform() < p; }
    // Whole days of a lag with the given mean (exponential).
    int lag(double mean) { return int(-mean * std::log(1.0 - uniform())); }
    // Uniform choice from a fixed array. The bound comes from the array's type, so it cannot get
    // out of step with the data.
    template <class T, size_t N>
    const T &pick(const T (&a)[N]) { return a[below(int(N))]; }
    // Index drawn by the weights.
    template <size_t N>
    int weighted(const int (&w)[N])
    {
        // Draws against the running sum. With weights {30, 20, 10} the total is 60; a draw of 45
        // passes the first bucket (45 >= 30, leaving 15) and lands in the second (15 < 20),
        // returning 1.
        int total = 0;
        for (int x : w)
            total += x;
        int u = below(total);
        for (size_t i = 0; i < N; ++i) {
            if (u < w[i])
                return int(i);
            u -= w[i];
        }
        return int(N) - 1;
    }

private:
    std::mt19937_64 m_g;
};

// round2 keeps whole cents. round10 rounds to tens, so 2829 becomes 2830 and 106 becomes 110.
double round2(double v) { return std::round(v * 100.0) / 100.0; }
double round10(double v) { return std::round(v / 10.0) * 10.0; }

// Ten digits with leading zeros, so 42 becomes "0000000042". Each kind of slip counts its own
// numbers up from 1.
std::string slipNumber(int n)
{
    char b[16];
    std::snprintf(b, sizeof b, "%010d", n);
    return b;
}

// Turns seconds since midnight into HH:MM:SS; for example, 45000 gives 12:30:00. Callers keep the
// value below one day.
std::string timeText(int seconds)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return b;
}

// Master lists ------------------------------------------------------------

struct Model {
    const char *brand;
    const char *model;
    // Base purchase price. Each handset's cost is drawn within five percent either side of it and
    // rounded to tens.
    double cost;
    // Relative chance of the model being picked for a new handset; it is copied into
    // m_modelWeights.
    int weight;
};
// Handsets store an index into this table, and the IMEI type code is built from that index.
// Reordering or inserting entries therefore changes every generated IMEI and model name.
const Model kModels[] = {
    {"华辰", "星耀X5", 2650, 10},     {"华辰", "星耀X6 Pro", 4380, 6}, {"华辰", "畅享20", 1150, 9},
    {"青橙", "Q9", 1680, 8},          {"青橙", "Q10 Plus", 2390, 7},   {"青橙", "青春版S3", 880, 9},
    {"海蓝", "N8", 1980, 7},          {"海蓝", "N9 Pro", 3560, 5},     {"金翼", "F2", 1390, 6},
    {"金翼", "F3轻薄版", 1890, 5},    {"远航", "Y7", 760, 8},          {"远航", "老人机A1", 165, 6},
    {"天禾", "T6", 2180, 6},          {"天禾", "T8 Ultra", 5260, 3},
};
constexpr int kModelCount = int(std::size(kModels));
const char *const kColours[] = {"黑色", "白色", "金色", "银色", "蓝色", "紫色", "绿色", "粉色", "灰色"};
// Must match kColours in length and order, because weighted() returns an index that is then used
// on kColours. The same pairing holds for each weights array below.
const int kColourWeights[] = {30, 20, 10, 10, 12, 6, 5, 4, 3};
const char *const kSuppliers[] = {"华通数码", "鑫达通讯", "恒信电子", "天宇通讯器材", "东方数码批发部", "金桥手机城"};
const char *const kKits[] = {"全套", "裸机", "单机+充电器", "单机+耳机", "原封未拆"};
const int kKitWeights[] = {70, 8, 10, 4, 8};
const char *const kWarehouses[] = {"总店", "一分店", "二分店", "仓库"};
const int kWarehouseWeights[] = {40, 25, 20, 15};
const char *const kInReasons[] = {"采购入库", "调拨入库", "借机归还", "其他入库"};
const int kInReasonWeights[] = {88, 8, 2, 2};
const char *const kOutReasons[] = {"零售", "批发", "团购", "调拨出库"};
// The sale code treats reason 0 as retail (the only reason that can carry a member), reason 1 as
// wholesale at the floor price, and reason 3 as having no customer.
const int kOutReasonWeights[] = {90, 5, 3, 2};

// The administrator is listed so that it signs slips too. It is skipped when operator accounts are
// written.
const char *const kOperators[] = {"系统管理员", "张伟", "李娜", "王芳", "陈磊"};
const int kOperatorWeights[] = {10, 30, 25, 25, 10};
// Given to every operator account created here and printed at the end of the run.
const char *const kNewOperatorPassword = "123";

const char *const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙",
                                 "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋"};
const char *const kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰",
                              "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华", "玉", "兰",
                              "建", "国", "志", "海", "红", "云", "辉", "鹏", "飞", "婷", "雪", "晨"};
const char *const kDistricts[] = {"城关区", "新华区", "东城区", "西城区", "开发区", "高新区"};
const char *const kStreets[] = {"人民路", "解放路", "建设路", "中山路", "和平街", "文化路", "胜利街", "光明路"};
const char *const kSaleRemarks[] = {"分期付款", "送钢化膜", "老顾客介绍", "送手机壳", "刷卡支付"};

struct Accessory {
    const char *name;
    const char *unit;
    // Purchase price per unit. The next field is the normal selling price; a discounted sale
    // charges 80 percent of it.
    double cost;
    double price;
    int weight;
};
const Accessory kAccessories[] = {
    {"手机壳", "个", 8, 25, 20},       {"钢化膜", "张", 3, 20, 25},     {"充电器", "个", 15, 39, 10},
    {"数据线", "条", 5, 19, 12},       {"蓝牙耳机", "副", 60, 129, 5}, {"有线耳机", "副", 10, 29, 6},
    {"移动电源", "个", 45, 99, 5},     {"存储卡32G", "张", 20, 45, 3}, {"存储卡64G", "张", 32, 69, 3},
    {"车载支架", "个", 12, 35, 3},     {"自拍杆", "根", 10, 29, 2},    {"手机挂绳", "条", 2, 10, 3},
    {"原装电池", "块", 30, 80, 2},     {"快充头", "个", 20, 49, 4},
};
constexpr int kAccessoryCount = int(std::size(kAccessories));

struct Carrier {
    const char *name;
    // Four number prefixes per carrier; each SIM number takes one of them at random.
    const char *prefixes[4];
};
const Carrier kCarriers[] = {
    {"星网", {"139", "138", "135", "182"}},
    {"云通", {"130", "131", "156", "186"}},
    {"海讯", {"133", "153", "189", "180"}},
};
// The empty first entry gives a card with no remark. The lucky-number entry also switches that
// card to its own cost and price range.
const char *const kSimRemarks[] = {"", "月租19元套餐", "月租39元套餐", "月租59元套餐", "靓号", "流量卡"};

struct DailyItem {
    const char *text;
    int lo, hi;
    // -1 writes the amount as an expense, +1 as income. Amounts are whole numbers from lo to hi
    // inclusive.
    int sign;
};
const DailyItem kDailyItems[] = {
    {"交房租", 5000, 8000, -1},  {"水电费", 200, 800, -1},      {"员工午餐", 50, 200, -1},
    {"快递费", 10, 60, -1},      {"购买办公用品", 20, 300, -1}, {"宣传单印刷", 100, 500, -1},
    {"店面维修", 100, 1500, -1}, {"维修收入", 30, 300, 1},      {"贴膜收入", 10, 50, 1},
    {"代缴话费收入", 50, 300, 1},
};

const char *const kFaults[] = {"不开机", "屏幕碎裂", "充电异常", "无信号", "听筒无声", "死机重启", "触屏失灵", "进水"};
const char *const kCauses[] = {"主板故障", "更换屏幕", "尾插损坏", "天线虚焊", "软件故障已刷机", "更换听筒", "主板进水清洗"};
const char *const kRedeemNotes[] = {"兑换钢化膜", "兑换充电器", "兑换话费", "兑换手机壳"};

// The rights a counter clerk and a stock keeper hold.
const char *const kClerkRights[] = {"入库", "出库(销售)", "库存明细查询", "配件销售", "号卡销售", "配件库存查询",
                                    "号卡库存查询", "手机送修登记", "取机", "会员档案信息管理", "日常收入支出"};
const char *const kKeeperRights[] = {"入库", "库存明细查询", "入库明细", "配件入库", "号卡入库", "手机送修登记",
                                     "取机", "手机维修记录"};

// Handsets -----------------------------------------------------------------

// What became of a handset; decides the rows it leaves.
enum class Fate : uint8_t {
    // Bought in near the end of the span and never sold.
    InStock,
    // Sold and gone; its only traces are a stock-in line and a sale line.
    Sold,
    SalesReturned,     // sold, brought back; its sale line is gone, it is in stock again
    SalesExchanged,    // sold, swapped for another; in stock again, its line shows the other
    ExchangeGiven,     // the one handed over in a sales exchange
    PurchaseReturned,  // given back to the supplier
    PurchaseOld,       // given back to the supplier in exchange for a new one
    PurchaseNew,       // the supplier's replacement; never on a stock-in slip
};

struct Handset {
    // Running number within its model, taken from m_serials. The model index and the serial
    // together make the IMEI unique.
    uint32_t serial = 0;
    // supplier, warehouse and inReason are drawn at creation. stockIn overwrites them with the
    // slip's values for every handset except PurchaseNew.
    uint8_t model = 0, colour = 0, kit = 0, supplier = 0, warehouse = 0, inReason = 0;
    Fate fate = Fate::InStock;
    // floor is cost × 1.06 + 20 rounded to tens, and price adds up to 8 percent of cost on top. A
    // wholesale sale later lowers price to floor.
    double cost = 0, floor = 0, price = 0;
    // Day fields index m_days, with -1 meaning unset. partner links the two handsets of an
    // exchange: both ways for a purchase exchange, and from the returned handset to the one handed
    // over for a sales exchange.
    int inDay = 0, saleDay = -1, eventDay = -1, partner = -1;
};

struct Member {
    std::string card, name, mobile;
    int issueDay = 0;
    // Running balance, changed only through addPoints during sales and returns. It is written to
    // the database once, by writeMembers.
    double points = 0;
};

// A sale customer, kept for the return or the repair that comes later.
struct Customer {
    // card is empty for anyone who is not a member. All three fields are empty for a sale with no
    // customer.
    std::string card, name, phone;
};

struct ReturnEvent {
    int day;
    int handset;
    // Copied from the sale slip so that the return row and its point changes name the same buyer.
    // It is empty for supplier returns.
    Customer customer;
};

struct RepairJob {
    int day;
    int handset;
    std::string name, phone;
};

class Generator {
public:
    struct Counts {
        // Filled in as rows are written and printed by main. With few as computed in makeHandsets,
        // saleLines ends equal to --sales and stock equal to --stock.
        int stockInSlips = 0, stockInLines = 0, saleSlips = 0, saleLines = 0, stock = 0, returns = 0, members = 0;
        int repairs = 0, openRepairs = 0, accessorySales = 0, accessoryIn = 0, simIn = 0, simStock = 0, simSales = 0, daily = 0;
    };

    // Nothing is written until run().
    Generator(sqlite3 *db, int sales, int stock, uint64_t seed) : m_db(db), m_sales(sales), m_stock(stock), m_rng(seed) {}

    // The order of steps matters. stockIn fixes supplier, warehouse and in-reason, which sales and
    // stockRows then print. sales creates the cash and points statements used by every later step
    // and fills m_returns and m_repairs. returns adjusts member balances before writeMembers
    // stores them.
    void run()
    {
        setUpDays();
        m_ratio = readRatio();
        masterLists();
        operators();
        members();
        makeHandsets();
        stockIn();
        sales();
        returns();
        stockRows();
        writeMembers();
        repairs();
        accessories();
        simCards();
        dailyBook();
    }

    const Counts &counts() const { return m_counts; }

private:
    // Five years ending today, so "today" and "this month" have rows too.
    void setUpDays()
    {
        // Tied to the clock, so the same seed run on different days produces the same history
        // shifted to other dates.
        const QDate last = QDate::currentDate();
        // Going back five years and one day forward makes the last entry today and the span
        // exactly five years of dates.
        const QDate first = last.addYears(-5).addDays(1);
        for (QDate d = first; d <= last; d = d.addDays(1))
            m_days.push_back(d.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        m_lastDay = int(m_days.size()) - 1;
        // Trade grows over the years and peaks at weekends.
        double total = 0;
        for (int i = 0; i <= m_lastDay; ++i) {
            const int dow = first.addDays(i).dayOfWeek();
            // Weight runs from 0.6 on day 0 to 1.4 on the last day, times 1.4 at weekends; a last
            // day falling on a Saturday weighs 1.96. The stored value is the running total, so
            // m_dayWeight increases strictly, as tradeDay's binary search needs.
            total += (0.6 + 0.8 * i / m_lastDay) * (dow >= 6 ? 1.4 : 1.0);
            m_dayWeight.push_back(total);
        }
    }

    int tradeDay()
    {
        // Draws a point below the grand total and finds the first day whose running total reaches
        // it. Each day's chance is therefore its own weight divided by the total.
        const double u = m_rng.uniform() * m_dayWeight.back();
        return int(std::lower_bound(m_dayWeight.begin(), m_dayWeight.end(), u) - m_dayWeight.begin());
    }

    // Keeps offsets from a past day, such as sale plus ten, inside the five years.
    int clampDay(int d) const { return std::clamp(d, 0, m_lastDay); }
    const std::string &day(int d) const { return m_days[size_t(d)]; }
    // Shop hours, 09:00 to 21:00.
    std::string shopTime() { return timeText(9 * 3600 + m_rng.below(12 * 3600)); }
    // Operators sign slips in proportion to kOperatorWeights.
    const char *anyOperator() { return kOperators[m_rng.weighted(kOperatorWeights)]; }

    // A surname plus one given character, or two given characters with 60 percent chance.
    std::string personName()
    {
        std::string n = m_rng.pick(kSurnames);
        n += m_rng.pick(kGiven);
        if (m_rng.chance(0.6))
            n += m_rng.pick(kGiven);
        return n;
    }

    std::string mobile()
    {
        // A three-digit prefix plus eight random digits makes eleven. No check is made against
        // numbers already issued.
        static const char *const prefixes[] = {"138", "139", "135", "136", "150", "151", "186", "188", "133", "189", "177", "199"};
        char b[16];
        std::snprintf(b, sizeof b, "%s%08d", m_rng.pick(prefixes), m_rng.below(100000000));
        return b;
    }

    std::string address()
    {
        // District, street, a house number from 1 to 300, and the number suffix.
        return std::string(m_rng.pick(kDistricts)) + m_rng.pick(kStreets) + std::to_string(m_rng.between(1, 300)) + "号";
    }

    double readRatio()
    {
        sqlite3_stmt *s = nullptr;
        double ratio = 1;
        // If the rate table is missing, empty or unreadable, the ratio stays 1.
        if (sqlite3_prepare_v2(m_db, "select 积分比例 from 积分比例", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            ratio = sqlite3_column_double(s, 0);
        sqlite3_finalize(s);
        // A zero or negative stored ratio also falls back to 1, so points() never divides by zero
        // or flips sign.
        return ratio > 0 ? ratio : 1;
    }

    // With a ratio of 10, a 2940 sale earns 294 points; with a ratio of 1 it earns 2940.
    double points(double amount) const { return round2(amount / m_ratio); }

    void masterLists()
    {
        // The model list gets brand and model as separate columns. Handset rows join them with no
        // separator (see modelText).
        Stmt models(m_db, "insert into 机型(机型,型号) values(?,?)");
        for (const Model &m : kModels)
            models.t(m.brand).t(m.model).run();
        // Every other lookup list is a single text column, one row per entry.
        auto list = [&](const char *sql, auto const &items) {
            Stmt s(m_db, sql);
            for (const char *item : items)
                s.t(item).run();
        };
        list("insert into 颜色(颜色) values(?)", kColours);
        list("insert into 商家(供应商家) values(?)", kSuppliers);
        list("insert into 入库原因(入库原因) values(?)", kInReasons);
        list("insert into 出库原因(出库原因) values(?)", kOutReasons);
        list("insert into 配件类型(配件类型) values(?)", kKits);
        list("insert into 库房名称(库房名称) values(?)", kWarehouses);
    }

    void operators()
    {
        // Hashing is deliberately slow: one hash serves every operator.
        const std::string hash = hashPassword(QString::fromUtf8(kNewOperatorPassword)).toStdString();
        // Every account gets the same hash, so all of them share the one password.
        Stmt op(m_db, "insert into 操作员(操作员,密码) values(?,?)");
        Stmt right(m_db, "insert into 权限清单(bianhao,quanxianming) values(?,?)");
        for (const char *name : kOperators) {
            // The administrator name comes from the permission rules; no account row is written
            // for it here.
            if (QString::fromUtf8(name) == kAdministratorName)
                continue;
            op.t(name).t(hash).run();
        }
        // Rights are stored per operator name. One operator gets every rule in permissionRules(),
        // two get the clerk rights, and one gets the keeper rights. The administrator gets none
        // here.
        for (const PermissionRule &rule : permissionRules())
            right.t("张伟").t(rule.name.toStdString()).run();
        for (const char *name : {"李娜", "王芳"})
            for (const char *r : kClerkRights)
                right.t(name).t(r).run();
        for (const char *r : kKeeperRights)
            right.t("陈磊").t(r).run();
    }

    // Cards are issued steadily over the years, numbered in issue order.
    void members()
    {
        // One member per fifty sales, kept between 50 and 20000; the default of a million sales
        // gives 20000.
        const int count = std::clamp(m_sales / 50, 50, 20000);
        for (int i = 0; i < count; ++i) {
            Member m;
            // Card numbers are consecutive from 80000001. returns() relies on this to get a
            // member's index back by subtraction.
            m.card = std::to_string(80000001 + i);
            m.name = personName();
            m.mobile = mobile();
            // Issue days spread evenly from day 0, with the product taken in 64 bits. The list is
            // therefore sorted by issue day, and member 0 exists from the first day.
            m.issueDay = int(int64_t(i) * m_lastDay / count);
            m_members.push_back(std::move(m));
        }
    }

    // A member whose card existed on the day, or none.
    int memberOn(int d)
    {
        // Relies on m_members being sorted by issueDay. upper_bound finds the first member issued
        // after day d, so n counts cards existing on d, and one of them is chosen uniformly.
        const auto end = std::upper_bound(m_members.begin(), m_members.end(), d,
                                          [](int day, const Member &m) { return day < m.issueDay; });
        const int n = int(end - m_members.begin());
        return n > 0 ? m_rng.below(n) : -1;
    }

    std::string imei(const Handset &h) const
    {
        // 8-digit type code per model, a scrambled serial, the Luhn digit.
        const uint64_t tac = 86120000 + uint64_t(h.model) * 100 + h.serial / 1000000;
        // 7919 shares no factor with 1000000, so distinct serials below a million map to distinct
        // six-digit parts. For serial 5 this gives 144324.
        const uint64_t serial = (uint64_t(h.serial % 1000000) * 7919 + 104729) % 1000000;
        char body[16];
        std::snprintf(body, sizeof body, "%08llu%06llu", static_cast<unsigned long long>(tac),
                      static_cast<unsigned long long>(serial));
        int sum = 0;
        // Luhn sum from the rightmost digit, doubling every second digit starting there and
        // subtracting 9 from results over 9. For body 86120200144324 the sum is 49.
        for (int i = 13, k = 0; i >= 0; --i, ++k) {
            int d = body[i] - '0';
            if (k % 2 == 0) {
                d *= 2;
                if (d > 9)
                    d -= 9;
            }
            sum += d;
        }
        std::string out(body, 14);
        // The digit that makes the total a multiple of ten; for a sum of 49 it is 1, giving
        // 861202001443241.
        out += char('0' + (10 - sum % 10) % 10);
        return out;
    }

    std::string modelText(const Handset &h) const
    {
        return std::string(kModels[h.model].brand) + kModels[h.model].model;
    }

    // Returns an index rather than a reference. The index stays valid after later push_backs,
    // whereas a reference into the vector would not if it grew.
    int newHandset(Fate fate)
    {
        Handset h;
        h.fate = fate;
        h.model = uint8_t(m_rng.weighted(m_modelWeights));
        h.serial = m_serials[h.model]++;
        h.colour = uint8_t(m_rng.weighted(kColourWeights));
        h.kit = uint8_t(m_rng.weighted(kKitWeights));
        h.supplier = uint8_t(m_rng.below(int(std::size(kSuppliers))));
        h.warehouse = uint8_t(m_rng.weighted(kWarehouseWeights));
        const double base = kModels[h.model].cost;
        // Base 2650 and a draw of 0.5 give 2650 × 1.0 = 2650. Very cheap results are raised to at
        // least 50.
        h.cost = std::max(50.0, round10(base * (0.95 + 0.1 * m_rng.uniform())));
        // Cost 2650 gives floor round10(2829) = 2830. A draw of 0.5 then adds round10(106) = 110,
        // so the price is 2940.
        h.floor = round10(h.cost * 1.06 + 20);
        h.price = h.floor + round10(h.cost * 0.08 * m_rng.uniform());
        m_handsets.push_back(h);
        return int(m_handsets.size()) - 1;
    }

    void makeHandsets()
    {
        for (int i = 0; i < kModelCount; ++i)
            m_modelWeights[i] = kModels[i].weight;
        // A few of each kind of return and exchange, scaled down for small runs.
        const int few = std::min({std::clamp(m_sales / 20000, 2, 30), m_sales / 10, m_stock / 10});
        // Returned handsets leave no sale line while exchanged ones keep one, so sale lines total
        // (sales - few) + few = sales. In-stock, replacement, returned and exchanged handsets give
        // stock rows (stock - 3few) + 3few = stock.
        const int sold = m_sales - few;
        const int inStock = m_stock - 3 * few;
        // Exactly sold + inStock + few returns + 2·few exchange pairs + 2·few supplier returns +
        // few replacements, so the vector never reallocates during the loops below.
        m_handsets.reserve(size_t(sold + inStock + 6 * few));

        auto soldOne = [&](Fate fate) {
            const int i = newHandset(fate);
            Handset &h = m_handsets[size_t(i)];
            h.saleDay = tradeDay();
            // Stock-in comes before the sale by an exponential lag with a mean of 15 days; a draw
            // of 0.5 gives about 10 days. The day is floored at the first day.
            h.inDay = std::max(0, h.saleDay - m_rng.lag(15));
            if (fate != Fate::Sold)
                h.eventDay = clampDay(h.saleDay + m_rng.between(0, 10));
            return i;
        };
        for (int i = 0; i < sold; ++i)
            soldOne(Fate::Sold);
        for (int i = 0; i < few; ++i)
            soldOne(Fate::SalesReturned);
        for (int i = 0; i < few; ++i) {
            const int a = soldOne(Fate::SalesExchanged);
            const int b = newHandset(Fate::ExchangeGiven);
            Handset &given = m_handsets[size_t(b)];
            // The handset handed over counts as sold on the exchange day. It arrived an average of
            // 30 days before that.
            given.saleDay = m_handsets[size_t(a)].eventDay;
            given.inDay = std::max(0, given.saleDay - m_rng.lag(30));
            m_handsets[size_t(a)].partner = b;
        }
        for (int i = 0; i < inStock; ++i) {
            Handset &h = m_handsets[size_t(newHandset(Fate::InStock))];
            // Current stock arrived an exponential lag with a mean of 120 days before today, so
            // most of it is recent.
            h.inDay = std::max(0, m_lastDay - m_rng.lag(120));
        }
        for (int i = 0; i < 2 * few; ++i) {
            const int o = newHandset(i < few ? Fate::PurchaseReturned : Fate::PurchaseOld);
            Handset &old = m_handsets[size_t(o)];
            old.inDay = std::max(0, m_lastDay - m_rng.lag(200));
            // The handset goes back to the supplier 3 to 60 days after arriving, capped at today.
            old.eventDay = clampDay(old.inDay + m_rng.between(3, 60));
            if (old.fate == Fate::PurchaseOld) {
                const int n = newHandset(Fate::PurchaseNew);
                Handset &fresh = m_handsets[size_t(n)];
                // Fetched again by index after newHandset has added the replacement, rather than
                // reusing old.
                const Handset &before = m_handsets[size_t(o)];
                // The replacement arrives the day the old one goes back. It is excluded from
                // stock-in slips and shows up only in stock and return rows.
                fresh.inDay = before.eventDay;
                fresh.partner = o;
                m_handsets[size_t(o)].partner = n;
            }
        }
    }

    // Handset indexes by day, in the order they were made.
    std::vector<std::vector<int>> byDay(auto dayOf)
    {
        // A day of -1 drops the handset. Within a day, indexes stay ascending because the handsets
        // are scanned in order.
        std::vector<std::vector<int>> buckets(size_t(m_lastDay) + 1);
        for (int i = 0; i < int(m_handsets.size()); ++i) {
            const int d = dayOf(m_handsets[size_t(i)]);
            if (d >= 0)
                buckets[size_t(d)].push_back(i);
        }
        return buckets;
    }

    // Stock-in slips of 5 to 40 handsets from one supplier into one warehouse.
    void stockIn()
    {
        Stmt head(m_db, "insert into 入库单(编号,合计进价,合计底价,进货日期,经手人) values(?,?,?,?,?)");
        Stmt line(m_db, "insert into 入库明细(当前库,入库单号,入库日期,串码,机型,进价,底价,配件,颜色,供应商,入库原因,经手人)"
                        " values(?,?,?,?,?,?,?,?,?,?,?,?)");
        // Supplier replacements are left out; every other fate, including handsets later sold,
        // returned or handed over, arrived on a slip.
        const auto days = byDay([](const Handset &h) { return h.fate == Fate::PurchaseNew ? -1 : h.inDay; });
        int slip = 0;
        for (int d = 0; d <= m_lastDay; ++d) {
            const std::vector<int> &todays = days[size_t(d)];
            for (size_t at = 0; at < todays.size();) {
                // Takes 5 to 40 handsets, or whatever is left of the day; a day with 3 arrivals
                // makes one slip of 3.
                const size_t end = std::min(todays.size(), at + size_t(m_rng.between(5, 40)));
                const std::string number = slipNumber(++slip);
                const char *op = anyOperator();
                const uint8_t supplier = uint8_t(m_rng.below(int(std::size(kSuppliers))));
                const uint8_t warehouse = uint8_t(m_rng.weighted(kWarehouseWeights));
                const uint8_t reason = uint8_t(m_rng.weighted(kInReasonWeights));
                double cost = 0, floor = 0;
                for (size_t k = at; k < end; ++k) {
                    Handset &h = m_handsets[size_t(todays[k])];
                    // The slip's supplier, warehouse and reason replace the handset's own draws,
                    // so later sale, stock and return rows agree with the stock-in line.
                    h.supplier = supplier;
                    h.warehouse = warehouse;
                    h.inReason = reason;
                    cost += h.cost;
                    floor += h.floor;
                    line.t(kWarehouses[warehouse]).t(number).t(day(d)).t(imei(h)).t(modelText(h)).r(h.cost).r(h.floor)
                        .t(kKits[h.kit]).t(kColours[h.colour]).t(kSuppliers[supplier]).t(kInReasons[reason]).t(op).run();
                    ++m_counts.stockInLines;
                }
                // Written after its lines because the totals are only known once every line is
                // added. Slip numbers run on across days.
                head.t(number).r(cost).r(floor).t(day(d)).t(op).run();
                at = end;
            }
        }
        m_counts.stockInSlips = slip;
    }

    void addPoints(Stmt &journal, int member, double change, const char *note, const char *reason, int d,
                   const std::string &time, const char *op)
    {
        // Updates the running balance first, then writes a journal row, bound in the column order
        // of the statement created in sales().
        Member &m = m_members[size_t(member)];
        m.points += change;
        journal.t(note).t(m.card).t(m.name).t(m.mobile).r(change).t(reason).t(day(d)).t(time).t(op).run();
    }

    // Sale slips of mostly one handset, spread over the shop's hours.
    void sales()
    {
        Stmt head(m_db, "insert into 出库单(编号,合计进价,合计售价,合计底价,日期,经手人) values(?,?,?,?,?,?)");
        Stmt line(m_db, "insert into 出库明细(会员卡号,当前库,顾客名称,联系电话,备注,出库单号,出库日期,串码,机型,进价,售价,底价,"
                        "配件,颜色,供应商,出库原因,经手人) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // Kept as members because accessories, simCards and dailyBook also write cash rows, and
        // returns writes point rows. These calls are only valid after sales() has run.
        m_cash = std::make_unique<Stmt>(m_db, "insert into 收支记录(金额,日期,时间,类别,经手人) values(?,?,?,?,?)");
        m_points = std::make_unique<Stmt>(m_db, "insert into 流水记录(备注,会员卡号,会员姓名,电话,增减积分,增减原因,日期,时间,经手人)"
                                                " values(?,?,?,?,?,?,?,?,?)");
        const double repairShare = 0.01;
        // Only the kinds that were sold by the shop, keyed by sale day. A handset handed over in
        // an exchange is shown on its partner's line instead.
        const auto days = byDay([](const Handset &h) {
            return h.fate == Fate::Sold || h.fate == Fate::SalesReturned || h.fate == Fate::SalesExchanged ? h.saleDay : -1;
        });
        // Slip sizes of 1 to 5 handsets, three quarters of them single.
        static const int sizeWeights[] = {75, 18, 5, 1, 1};
        int slip = 0;
        for (int d = 0; d <= m_lastDay; ++d) {
            const std::vector<int> &todays = days[size_t(d)];
            // Cut the day into slips first, so their times can rise through the day.
            std::vector<size_t> cuts{0};
            // A day with 4 handsets and size draws 2, 1 and 3 gives cuts {0, 2, 3, 4}: three slips
            // of 2, 1 and 1 handsets.
            while (cuts.back() < todays.size())
                cuts.push_back(std::min(todays.size(), cuts.back() + size_t(m_rng.weighted(sizeWeights) + 1)));
            const int slips = int(cuts.size()) - 1;
            for (int s = 0; s < slips; ++s) {
                const std::string number = slipNumber(++slip);
                // Each slip gets an equal slot of the twelve hours. With 4 slips, slip 1 and a
                // draw of 0.5 start at 9h + 1.5 × 3h, which is 13:30:00.
                const std::string time = timeText(9 * 3600 + int((s + m_rng.uniform()) * 12 * 3600 / slips));
                const char *op = anyOperator();
                const int reason = m_rng.weighted(kOutReasonWeights);
                // A transfer out has no customer.
                Customer c;
                int member = -1;
                // Only a retail slip can carry a member, with 25 percent chance.
                if (reason == 0 && m_rng.chance(0.25))
                    member = memberOn(d);
                if (member >= 0) {
                    c = {m_members[size_t(member)].card, m_members[size_t(member)].name, m_members[size_t(member)].mobile};
                } else if (reason != 3 && m_rng.chance(0.4)) {
                    c.name = personName();
                    c.phone = mobile();
                }
                const std::string remark = reason != 3 && m_rng.chance(0.05) ? m_rng.pick(kSaleRemarks) : "";
                double cost = 0, price = 0, floor = 0;
                for (size_t k = cuts[size_t(s)]; k < cuts[size_t(s) + 1]; ++k) {
                    const int i = todays[k];
                    Handset &h = m_handsets[size_t(i)];
                    // This changes the stored price, so a later return of the handset uses the
                    // wholesale figure too.
                    if (reason == 1)
                        h.price = h.floor; // wholesale goes at the floor price
                    cost += h.cost;
                    price += h.price;
                    floor += h.floor;
                    // A returned handset still counts in the slip totals and the cash row, but
                    // gets no line.
                    if (h.fate == Fate::SalesReturned) {
                        m_returns.push_back({h.eventDay, i, c});
                        continue; // its line was deleted by the return
                    }
                    const bool swapped = h.fate == Fate::SalesExchanged;
                    if (swapped)
                        m_returns.push_back({h.eventDay, i, c});
                    // The line shows the handset handed over and is dated on the exchange day,
                    // while the slip head keeps the sale day.
                    const Handset &shown = swapped ? m_handsets[size_t(h.partner)] : h;
                    line.t(c.card).t(kWarehouses[shown.warehouse]).t(c.name).t(c.phone).t(remark).t(number)
                        .t(day(swapped ? h.eventDay : d)).t(imei(shown)).t(modelText(shown)).r(shown.cost).r(shown.price)
                        .r(shown.floor).t(kKits[shown.kit]).t(kColours[shown.colour]).t(kSuppliers[shown.supplier])
                        .t(swapped ? "销售换货" : kOutReasons[reason]).t(op).run();
                    ++m_counts.saleLines;
                    if (!swapped && m_rng.chance(repairShare)) {
                        // About one in a hundred sold handsets comes back for repair 1 to 400 days
                        // later. Jobs that would fall after today are dropped.
                        const int intake = d + m_rng.between(1, 400);
                        if (intake <= m_lastDay)
                            m_repairs.push_back({intake, i, c.name.empty() ? personName() : c.name,
                                                 c.phone.empty() ? mobile() : c.phone});
                    }
                }
                head.t(number).r(cost).r(price).r(floor).t(day(d)).t(op).run();
                // One cash row per slip for its full selling total.
                m_cash->r(price).t(day(d)).t(time).t("手机销售").t(op).run();
                if (member >= 0) {
                    addPoints(*m_points, member, points(price), "购物消费增加积分", "购物消费", d, time, op);
                    const double held = m_members[size_t(member)].points;
                    // A member holding at least 200 points redeems half of them with 3 percent
                    // chance, for example 250 becomes a deduction of 125.
                    if (held >= 200 && m_rng.chance(0.03))
                        addPoints(*m_points, member, -std::round(held / 2), m_rng.pick(kRedeemNotes), "积分兑换", d,
                                  timeText(std::min(21 * 3600 - 1, 9 * 3600 + int((s + 1.0) * 12 * 3600 / slips))), op);
                }
            }
        }
        m_counts.saleSlips = slip;
    }

    // Returns and exchanges, oldest first; the sales kinds take back points.
    void returns()
    {
        for (int i = 0; i < int(m_handsets.size()); ++i) {
            const Handset &h = m_handsets[size_t(i)];
            // Supplier returns are appended after the sales ones. The stable sort keeps, within
            // one day, the sales events in sale order ahead of the supplier events.
            if (h.fate == Fate::PurchaseReturned || h.fate == Fate::PurchaseOld)
                m_returns.push_back({h.eventDay, i, {}});
        }
        std::stable_sort(m_returns.begin(), m_returns.end(), [](const ReturnEvent &a, const ReturnEvent &b) { return a.day < b.day; });
        Stmt row(m_db, "insert into 退换记录(售价,会员卡号,顾客名称,联系电话,备注,串码,机型,配件,颜色,供应商,进价,底价,当前库,日期,时间,"
                       "经手人,类别,新串码,新机型,新配件,新颜色,新供应商,新进价,新底价,新售价)"
                       " values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const ReturnEvent &e : m_returns) {
            const Handset &h = m_handsets[size_t(e.handset)];
            const bool sale = h.fate == Fate::SalesReturned || h.fate == Fate::SalesExchanged;
            // Both exchange kinds fill the new-handset columns from partner.
            const bool exchange = h.fate == Fate::SalesExchanged || h.fate == Fate::PurchaseOld;
            const char *kind = h.fate == Fate::SalesReturned ? "销售退货"
                             : h.fate == Fate::SalesExchanged ? "销售换货"
                             : h.fate == Fate::PurchaseReturned ? "采购退货" : "采购换货";
            const std::string time = shopTime();
            const char *op = anyOperator();
            // The price and customer columns are filled only for returns from a customer; supplier
            // events bind nulls there.
            if (sale)
                row.r(h.price).t(e.customer.card).t(e.customer.name).t(e.customer.phone);
            else
                row.null().null().null().null();
            row.t(sale ? "顾客退回" : "质量问题").t(imei(h)).t(modelText(h)).t(kKits[h.kit]).t(kColours[h.colour])
                .t(kSuppliers[h.supplier]).r(h.cost).r(h.floor).t(kWarehouses[h.warehouse]).t(day(e.day)).t(time).t(op).t(kind);
            if (exchange) {
                const Handset &n = m_handsets[size_t(h.partner)];
                row.t(imei(n)).t(modelText(n)).t(kKits[n.kit]).t(kColours[n.colour]).t(kSuppliers[n.supplier]).r(n.cost).r(n.floor);
            } else {
                row.null().null().null().null().null().null().null();
            }
            // A new selling price is recorded only for a sales exchange, taken from the handset
            // handed over.
            if (h.fate == Fate::SalesExchanged)
                row.r(m_handsets[size_t(h.partner)].price);
            else
                row.null();
            row.run();
            ++m_counts.returns;
            // Recovers the member index from the consecutive card numbering. An empty card, as for
            // walk-in customers and supplier events, gives -1.
            const int member = e.customer.card.empty() ? -1 : std::stoi(e.customer.card) - 80000001;
            if (member >= 0 && h.fate == Fate::SalesReturned)
                addPoints(*m_points, member, -points(h.price), "销售退货减少积分", "销售退货", e.day, time, op);
            if (member >= 0 && h.fate == Fate::SalesExchanged) {
                // An exchange takes back the points of the old price and grants those of the new
                // one, at the same time of day.
                addPoints(*m_points, member, -points(h.price), "销售换货减少积分", "销售换货", e.day, time, op);
                addPoints(*m_points, member, points(m_handsets[size_t(h.partner)].price), "销售换货增加积分", "销售换货", e.day,
                          time, op);
            }
        }
    }

    // The stock as it stands today, in order of arrival.
    void stockRows()
    {
        Stmt row(m_db, "insert into 库存资料(当前库,串码,机型,进价,底价,配件,颜色,供应商,入库日期,入库原因,售价)"
                       " values(?,?,?,?,?,?,?,?,?,?,?)");
        // Replacements count from their arrival; customer returns and exchanges from the day they
        // came back. Sold, handed-over and supplier-returned handsets have no stock row.
        const auto days = byDay([](const Handset &h) {
            switch (h.fate) {
            case Fate::InStock:
            case Fate::PurchaseNew:
                return h.inDay;
            case Fate::SalesReturned:
            case Fate::SalesExchanged:
                return h.eventDay;
            default:
                return -1;
            }
        });
        for (int d = 0; d <= m_lastDay; ++d) {
            for (int i : days[size_t(d)]) {
                const Handset &h = m_handsets[size_t(i)];
                const char *reason = h.fate == Fate::PurchaseNew      ? "采购换货"
                                   : h.fate == Fate::SalesReturned    ? "销售退货"
                                   : h.fate == Fate::SalesExchanged   ? "销售换货"
                                                                      : kInReasons[h.inReason];
                // The replacement sits where the handset it replaced was; only
                // the sales exchange writes a selling price into stock.
                const bool replaces = h.fate == Fate::PurchaseNew || h.fate == Fate::SalesExchanged;
                // A supplier replacement takes the warehouse of the handset it replaced. A sales
                // exchange takes the warehouse of the handset handed over in its place.
                const uint8_t warehouse = replaces ? m_handsets[size_t(h.partner)].warehouse : h.warehouse;
                row.t(kWarehouses[warehouse]).t(imei(h)).t(modelText(h)).r(h.cost).r(h.floor).t(kKits[h.kit])
                    .t(kColours[h.colour]).t(kSuppliers[h.supplier]).t(day(d)).t(reason)
                    .r(h.fate == Fate::SalesExchanged ? h.price : 0.0).run();
                ++m_counts.stock;
            }
        }
    }

    std::string idNumber(const QDate &birth, bool male)
    {
        // The first 17 digits are weighted, summed and taken mod 11; the remainder selects the
        // check character from the string below.
        static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        static const char checks[] = "10X98765432";
        char b[20];
        // Four fixed digits, two random ones (01 to 08), the birth date as yyyyMMdd, two random
        // ones, then an odd digit for men and an even one for women: 17 in all. Birth years stay
        // four digits.
        std::snprintf(b, sizeof b, "4101%02d%04d%02d%02d%02d%d", m_rng.between(1, 8), birth.year(), birth.month(), birth.day(),
                      m_rng.below(100), m_rng.below(5) * 2 + (male ? 1 : 0));
        int sum = 0;
        for (int i = 0; i < 17; ++i)
            sum += (b[i] - '0') * weights[i];
        return std::string(b, 17) + checks[sum % 11];
    }

    void writeMembers()
    {
        Stmt row(m_db, "insert into 会员卡信息(积分,生日类型,会员生日,会员卡号,卡类别,会员姓名,性别,身份证号,生日,地址,固定电话,手机,起用日期)"
                       " values(?,?,?,?,?,?,?,?,?,?,?,?,?)");
        static const char *const kinds[] = {"公历", "农历", "无"};
        static const int kindWeights[] = {60, 25, 15};
        for (const Member &m : m_members) {
            // Birth dates fall 0 to 45 × 365 days after the start of 1960, that is, up to late
            // 2004.
            const QDate birth = QDate(1960, 1, 1).addDays(m_rng.below(45 * 365));
            const bool male = m_rng.chance(0.55);
            const char *kind = kinds[m_rng.weighted(kindWeights)];
            // The month-day birthday is left empty for the third birthday kind.
            const std::string md = std::string(kind) == "无" ? "" : std::to_string(birth.month()) + "-" + std::to_string(birth.day());
            char fixed[20] = "";
            if (m_rng.chance(0.2))
                std::snprintf(fixed, sizeof fixed, "0371-%08d", m_rng.between(60000000, 69999999));
            // The balance is rounded to cents here; addPoints stores unrounded sums.
            row.r(round2(m.points)).t(kind).t(md).t(m.card).t("会员卡").t(m.name).t(male ? "男" : "女").t(idNumber(birth, male))
                .t(birth.toString(QStringLiteral("yyyy-MM-dd")).toStdString()).t(address()).t(fixed).t(m.mobile)
                .t(day(m.issueDay)).run();
        }
        m_counts.members = int(m_members.size());
    }

    // Repair jobs in intake order; the recent ones and a few forgotten ones are still open.
    void repairs()
    {
        // Sale order is not intake order, so jobs are sorted first; repair numbers then rise with
        // intake day.
        std::stable_sort(m_repairs.begin(), m_repairs.end(), [](const RepairJob &a, const RepairJob &b) { return a.day < b.day; });
        Stmt row(m_db, "insert into 返修记录(编号,供应商,配件,备注,标志,送修日期,串码,机型,颜色,顾客姓名,联系电话,故障现象,送修经手人,"
                       "取机日期,故障原因,取机经手人) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        int number = 0;
        for (const RepairJob &j : m_repairs) {
            const Handset &h = m_handsets[size_t(j.handset)];
            // Pickup is 2 to 20 days after intake.
            const int pickup = j.day + m_rng.between(2, 20);
            // The job stays open when pickup would fall after today, and for 2 percent of the
            // rest.
            const bool open = pickup > m_lastDay || m_rng.chance(0.02);
            row.t(slipNumber(++number)).t(kSuppliers[h.supplier]).t(kKits[h.kit]);
            row.t(open ? (m_rng.chance(0.5) ? "保修期内" : "") : (m_rng.chance(0.7) ? "已修好" : "免费保修"));
            row.t(open ? "N" : "Y").t(day(j.day)).t(imei(h)).t(modelText(h)).t(kColours[h.colour]).t(j.name).t(j.phone)
                .t(m_rng.pick(kFaults)).t(anyOperator());
            // Open jobs get the "N" flag and nulls for the pickup date, cause and pickup operator.
            if (open)
                row.null().null().null();
            else
                row.t(day(pickup)).t(m_rng.pick(kCauses)).t(anyOperator());
            row.run();
            ++m_counts.repairs;
            m_counts.openRepairs += open;
        }
    }

    // Accessory sales first, then restocks every ten days sized to what sold.
    void accessories()
    {
        // One accessory slip per three handset sales, at least 20, placed on trade-weighted days.
        const int saleCount = std::max(20, m_sales / 3);
        std::vector<int> perDay(size_t(m_lastDay) + 1);
        for (int i = 0; i < saleCount; ++i)
            ++perDay[size_t(tradeDay())];
        // Ten-day windows; 1826 days (last index 1825) give 183 windows, the last one partial.
        const int windows = m_lastDay / 10 + 1;
        // Units sold per accessory and window, stored accessory-major at a × windows + w.
        std::vector<double> sold(size_t(kAccessoryCount * windows));
        std::vector<double> cost(kAccessoryCount), price(kAccessoryCount);
        for (int a = 0; a < kAccessoryCount; ++a) {
            cost[size_t(a)] = kAccessories[a].cost;
            price[size_t(a)] = kAccessories[a].price;
        }
        int weights[kAccessoryCount];
        for (int a = 0; a < kAccessoryCount; ++a)
            weights[a] = kAccessories[a].weight;

        Stmt line(m_db, "insert into 配件销售记录(编号,顾客名称,联系电话,备注,总进价,总售价,配件名称,单位,进价,售价,数量,日期,经手人)"
                        " values(?,?,?,?,?,?,?,?,?,?,?,?,?)");
        int slip = 0;
        static const int lineWeights[] = {70, 22, 8};
        for (int d = 0; d <= m_lastDay; ++d) {
            for (int s = 0; s < perDay[size_t(d)]; ++s) {
                const std::string number = slipNumber(++slip);
                const std::string time = timeText(9 * 3600 + int((s + m_rng.uniform()) * 12 * 3600 / perDay[size_t(d)]));
                const char *op = anyOperator();
                std::string name, phone;
                if (m_rng.chance(0.25)) {
                    name = personName();
                    phone = mobile();
                }
                // One to three lines per slip.
                const int lines = m_rng.weighted(lineWeights) + 1;
                std::vector<int> taken;
                double total = 0;
                for (int l = 0; l < lines; ++l) {
                    int a = m_rng.weighted(weights);
                    // Steps to the next unused accessory on a repeat. This always ends, since a
                    // slip has at most 3 lines and there are 14 accessories.
                    while (std::find(taken.begin(), taken.end(), a) != taken.end())
                        a = (a + 1) % kAccessoryCount;
                    taken.push_back(a);
                    const double qty = m_rng.chance(0.8) ? 1 : m_rng.between(2, 3);
                    // One sale in ten is at 80 percent of the list price, rounded; the remark
                    // column marks these.
                    const double each = m_rng.chance(0.1) ? std::round(kAccessories[a].price * 0.8) : kAccessories[a].price;
                    line.t(number).t(name).t(phone).t(each < kAccessories[a].price ? "老顾客优惠" : "").r(kAccessories[a].cost * qty)
                        .r(each * qty).t(kAccessories[a].name).t(kAccessories[a].unit).r(kAccessories[a].cost).r(each).r(qty)
                        .t(day(d)).t(op).run();
                    sold[size_t(a * windows + d / 10)] += qty;
                    total += each * qty;
                    ++m_counts.accessorySales;
                }
                m_cash->r(total).t(day(d)).t(time).t("配件销售").t(op).run();
            }
        }

        Stmt in(m_db, "insert into 配件入库记录(备注,配件名称,单位,进价,售价,数量,日期,经手人) values(?,?,?,?,?,?,?,?)");
        std::vector<double> stock(kAccessoryCount);
        for (int w = 0; w < windows; ++w) {
            for (int a = 0; a < kAccessoryCount; ++a) {
                const double need = sold[size_t(a * windows + w)];
                // Window 0 stocks every accessory. Later windows restock only what sold in them.
                if (w > 0 && need <= 0)
                    continue;
                // Rounded up to whole tens, with 30 extra at opening. Sales of 7 in window 0 order
                // 40, leaving 33; a later 12 orders 20, adding 8.
                const double qty = std::ceil((need + (w == 0 ? 30 : 0)) / 10) * 10;
                in.t(w == 0 ? "开业备货" : "补货").t(kAccessories[a].name).t(kAccessories[a].unit).r(cost[size_t(a)])
                    .r(price[size_t(a)]).r(qty).t(day(w * 10)).t(anyOperator()).run();
                // Each restock is at least what sold in its window, so the final stock never goes
                // negative.
                stock[size_t(a)] += qty - need;
                ++m_counts.accessoryIn;
            }
        }
        Stmt item(m_db, "insert into 配件管理(配件名称,单位,进价,售价,数量) values(?,?,?,?,?)");
        for (int a = 0; a < kAccessoryCount; ++a)
            item.t(kAccessories[a].name).t(kAccessories[a].unit).r(cost[size_t(a)]).r(price[size_t(a)]).r(stock[size_t(a)]).run();
    }

    // SIM cards arrive in batches; most sell within a few weeks.
    void simCards()
    {
        struct Card {
            std::string iccid, number, remark;
            int carrier, inDay, saleDay;
            double commission, cost, price;
        };
        // One card per ten handset sales, at least 20.
        const int count = std::max(20, m_sales / 10);
        std::vector<Card> cards;
        cards.reserve(size_t(count));
        std::vector<int> batchDays;
        // About one batch per hundred cards, on trade-weighted days sorted into date order.
        for (int i = 0; i < count / 100 + 1; ++i)
            batchDays.push_back(tradeDay());
        std::sort(batchDays.begin(), batchDays.end());
        // perBatch × batches exceeds count, so i / perBatch stays below the number of batches. For
        // 100000 cards: 1001 batches of 100.
        const int perBatch = count / int(batchDays.size()) + 1;
        for (int i = 0; i < count; ++i) {
            Card c;
            c.carrier = m_rng.below(int(std::size(kCarriers)));
            c.inDay = batchDays[size_t(i / perBatch)];
            char b[24];
            std::snprintf(b, sizeof b, "%s%08d", kCarriers[c.carrier].prefixes[m_rng.below(4)],
                          int((int64_t(i) * 7919 + 5003) % 100000000));
            c.number = b;
            // Fixed leading digits, a two-digit carrier, and the card's position from 1 in 14
            // digits, so every card number is distinct.
            std::snprintf(b, sizeof b, "8986%02d%014d", c.carrier, i + 1);
            c.iccid = b;
            c.remark = m_rng.pick(kSimRemarks);
            const bool lucky = c.remark == "靓号";
            static const double commissions[] = {30, 50, 80, 100};
            c.commission = m_rng.pick(commissions);
            // Lucky numbers cost 100 and sell for 150 to 1000 in steps of 50. Other cards cost 20
            // to 50 and sell for 10 to 50 more.
            c.cost = lucky ? 100 : m_rng.between(2, 5) * 10;
            c.price = lucky ? m_rng.between(3, 20) * 50 : c.cost + m_rng.between(1, 5) * 10;
            const int sale = c.inDay + m_rng.lag(30);
            // 85 percent sell, after an exponential wait with a mean of 30 days. Sales that would
            // fall after today stay unsold.
            c.saleDay = m_rng.chance(0.85) && sale <= m_lastDay ? sale : -1;
            cards.push_back(std::move(c));
        }

        Stmt in(m_db, "insert into 号卡入库记录(卡号,佣金,号码,进价,售价,备注,日期,经手人,运营商) values(?,?,?,?,?,?,?,?,?)");
        Stmt stock(m_db, "insert into 号卡管理(卡号,佣金,号码,进价,售价,备注,运营商) values(?,?,?,?,?,?,?)");
        const char *op = anyOperator();
        for (size_t i = 0; i < cards.size(); ++i) {
            const Card &c = cards[i];
            // The operator changes at each batch boundary, matching how inDay is assigned.
            if (i % size_t(perBatch) == 0)
                op = anyOperator();
            in.t(c.iccid).r(c.commission).t(c.number).r(c.cost).r(c.price).t(c.remark).t(day(c.inDay)).t(op)
                .t(kCarriers[c.carrier].name).run();
            ++m_counts.simIn;
            // Unsold cards also go to the card stock list.
            if (c.saleDay < 0) {
                stock.t(c.iccid).r(c.commission).t(c.number).r(c.cost).r(c.price).t(c.remark).t(kCarriers[c.carrier].name).run();
                ++m_counts.simStock;
            }
        }

        std::vector<std::vector<int>> days(size_t(m_lastDay) + 1);
        for (int i = 0; i < int(cards.size()); ++i)
            if (cards[size_t(i)].saleDay >= 0)
                days[size_t(cards[size_t(i)].saleDay)].push_back(i);
        Stmt line(m_db, "insert into 号卡销售记录(编号,卡号,运营商,佣金,号码,进价,售价,备注,姓名,住址,日期,经手人)"
                        " values(?,?,?,?,?,?,?,?,?,?,?,?)");
        int slip = 0;
        for (int d = 0; d <= m_lastDay; ++d) {
            const std::vector<int> &todays = days[size_t(d)];
            for (size_t at = 0; at < todays.size();) {
                // One card per slip, or two in one slip out of ten.
                const size_t end = std::min(todays.size(), at + (m_rng.chance(0.9) ? 1 : 2));
                const std::string number = slipNumber(++slip);
                const char *seller = anyOperator();
                const std::string name = personName(), home = address();
                double total = 0;
                for (size_t k = at; k < end; ++k) {
                    const Card &c = cards[size_t(todays[k])];
                    line.t(number).t(c.iccid).t(kCarriers[c.carrier].name).r(c.commission).t(c.number).r(c.cost).r(c.price)
                        .t(c.remark).t(name).t(home).t(day(d)).t(seller).run();
                    total += c.price;
                    ++m_counts.simSales;
                }
                // One cash row per slip for its total, at a random time within shop hours.
                m_cash->r(total).t(day(d)).t(shopTime()).t("号卡销售").t(seller).run();
                at = end;
            }
        }
    }

    void dailyBook()
    {
        // One entry per 200 handset sales, at least 20.
        const int count = std::max(20, m_sales / 200);
        std::vector<int> daysUsed;
        // Spread evenly over all days rather than by trade weight, then sorted so rows follow date
        // order.
        for (int i = 0; i < count; ++i)
            daysUsed.push_back(m_rng.below(m_lastDay + 1));
        std::sort(daysUsed.begin(), daysUsed.end());
        Stmt row(m_db, "insert into 日常支出记录(支出金额,提款人,经手人,支出说明,日期,时间) values(?,?,?,?,?,?)");
        for (int d : daysUsed) {
            const DailyItem &item = m_rng.pick(kDailyItems);
            // Expenses are stored negative and income positive, in both this book and the cash
            // rows.
            const double amount = item.sign * double(m_rng.between(item.lo, item.hi));
            const std::string time = shopTime();
            const char *op = anyOperator();
            // The withdrawer column gets a second, separate operator draw.
            row.r(amount).t(anyOperator()).t(op).t(item.text).t(day(d)).t(time).run();
            m_cash->r(amount).t(day(d)).t(time).t("日常收支").t(op).run();
            ++m_counts.daily;
        }
    }

    sqlite3 *m_db;
    int m_sales, m_stock;
    Rng m_rng;
    double m_ratio = 1;
    std::vector<std::string> m_days;
    // Running totals of day weights, one per day, increasing; tradeDay searches them.
    std::vector<double> m_dayWeight;
    int m_lastDay = 0;
    int m_modelWeights[kModelCount] = {};
    // Next serial for each model, counting up from 0.
    uint32_t m_serials[kModelCount] = {};
    std::vector<Handset> m_handsets;
    std::vector<Member> m_members;
    std::vector<ReturnEvent> m_returns;
    std::vector<RepairJob> m_repairs;
    // Created in sales() and reused by every later step.
    std::unique_ptr<Stmt> m_cash, m_points;
    Counts m_counts;
};

void usage()
{
    // Exits with status 2, distinct from die's 1.
    std::fprintf(stderr, "usage: makehistory <out.db> [--sales N (default 1000000)] [--stock N (default 200000)] [--seed S]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        usage();
    const QString out = QString::fromLocal8Bit(argv[1]);
    int sales = 1000000, stock = 200000;
    uint64_t seed = 20240601;
    // Options come in name-value pairs. A name with no value after it, or an unknown name, ends in
    // usage.
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc)
            usage();
        const char *text = argv[++i];
        char *end = nullptr;
        const unsigned long long v = std::strtoull(text, &end, 10);
        // The value must start with a digit and be wholly consumed, which rejects signs, blanks
        // and trailing text.
        if (*text < '0' || *text > '9' || *end)
            usage();
        if (opt == "--seed")
            seed = v;
        else if ((opt == "--sales" || opt == "--stock") && v <= 50000000)
            (opt == "--sales" ? sales : stock) = int(v);
        else
            usage();
    }

    // One thread only: skip SQLite's locking and allocation counting.
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    // sqlite3_config only takes effect before SQLite initializes, so these calls must precede
    // sqlite3_open_v2.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

    const auto started = std::chrono::steady_clock::now();
    // QFile::copy will not overwrite an existing file, so any old output is removed first.
    QFile::remove(out);
    if (!QFile::copy(QStringLiteral(SHOUJI_DELIVERED_DB), out))
        die("cannot copy " SHOUJI_DELIVERED_DB " to " + out.toStdString());
    // Gives the owner write access on the copy, which opening it read-write needs.
    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(out).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die("cannot open " + out.toStdString());
    // With no journal and no syncing, a crash can leave the file unusable, which is acceptable
    // because it is rebuilt from the delivered copy.
    exec(db, "PRAGMA journal_mode=OFF");
    exec(db, "PRAGMA synchronous=OFF");
    // A negative cache size is in KiB: 524288 KiB is 512 MiB.
    exec(db, "PRAGMA cache_size=-524288");
    exec(db, "PRAGMA temp_store=MEMORY");

    Generator gen(db, sales, stock, seed);
    exec(db, "BEGIN");
    // Building the indexes once at the end beats keeping them up to date row by row.
    std::vector<std::string> indexes;
    {
        sqlite3_stmt *s = nullptr;
        // Indexes with no SQL are created automatically by SQLite and cannot be dropped, so they
        // are skipped here.
        sqlite3_prepare_v2(db, "select name, sql from sqlite_master where type='index' and sql is not null", -1, &s, nullptr);
        std::vector<std::string> names;
        while (sqlite3_step(s) == SQLITE_ROW) {
            names.push_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            indexes.push_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
        }
        sqlite3_finalize(s);
        for (const std::string &name : names)
            exec(db, ("drop index \"" + name + "\"").c_str());
    }
    gen.run();
    // The saved CREATE statements are rerun inside the same transaction, so the commit holds data
    // and indexes together.
    for (const std::string &sql : indexes)
        exec(db, sql.c_str());
    exec(db, "COMMIT");
    // Fill time is measured before ANALYZE, which runs outside the transaction.
    const double filled = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    exec(db, "ANALYZE");
    sqlite3_close(db);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const Generator::Counts &c = gen.counts();
    std::printf("handsets: %d stock-in slips, %d stock-in lines, %d sale slips, %d sale lines, %d in stock, %d returns\n",
                c.stockInSlips, c.stockInLines, c.saleSlips, c.saleLines, c.stock, c.returns);
    std::printf("members: %d; repairs: %d (%d open); accessories: %d sale lines, %d stock-ins; "
                "SIM cards: %d in, %d sold, %d in stock; daily book: %d\n",
                c.members, c.repairs, c.openRepairs, c.accessorySales, c.accessoryIn, c.simIn, c.simSales, c.simStock, c.daily);
    std::printf("operators 张伟 李娜 王芳 陈磊, password %s\n", kNewOperatorPassword);
    // Reopens the finished file with the shop's own check, so a broken result is reported in the
    // output.
    std::printf("%s: %s\n", out.toLocal8Bit().constData(), isShopDatabase(out) ? "shop database" : "NOT a shop database");
    std::printf("filled in %.1f s, with ANALYZE %.1f s\n", filled, total);
    return 0;
}
