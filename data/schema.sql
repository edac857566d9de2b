-- Shop database schema (SQLite).
-- Column order follows the column lists of the inserts; columns that are
-- only updated or only read come last. Text compares case-blind; days
-- (yyyy-MM-dd), times (HH:mm:ss) and slip numbers (10 digits) are plain
-- TEXT so they sort and range-compare as written. Uniqueness is checked by
-- the screens; only the IMEI of a handset in stock is unique here.
--
-- This is version 0 of the schema, as shops' files were first delivered.
-- Every later change is an upgrade step in schemaupgrade.cpp: makedb applies
-- the steps to this, and the program applies them to a shop's older file.

-- Handsets ---------------------------------------------------------------

CREATE TABLE 库存资料 (
    当前库   TEXT COLLATE NOCASE,
    串码     TEXT COLLATE NOCASE,
    机型     TEXT COLLATE NOCASE,
    进价     REAL,
    底价     REAL,
    配件     TEXT COLLATE NOCASE,
    颜色     TEXT COLLATE NOCASE,
    供应商   TEXT COLLATE NOCASE,
    入库日期 TEXT,
    入库原因 TEXT COLLATE NOCASE,
    售价     REAL DEFAULT 0      -- the stock-in leaves it unwritten
);

CREATE TABLE 入库单 (
    编号     TEXT,
    合计进价 REAL,
    合计底价 REAL,
    进货日期 TEXT,
    经手人   TEXT COLLATE NOCASE
);

CREATE TABLE 入库明细 (
    当前库   TEXT COLLATE NOCASE,
    入库单号 TEXT,
    入库日期 TEXT,
    串码     TEXT COLLATE NOCASE,
    机型     TEXT COLLATE NOCASE,
    进价     REAL,
    底价     REAL,
    配件     TEXT COLLATE NOCASE,
    颜色     TEXT COLLATE NOCASE,
    供应商   TEXT COLLATE NOCASE,
    入库原因 TEXT COLLATE NOCASE,
    经手人   TEXT COLLATE NOCASE,
    编号     INTEGER PRIMARY KEY AUTOINCREMENT,
    售价     REAL DEFAULT 0      -- never written; summed by the model summary
);

CREATE TABLE 出库单 (
    编号     TEXT,
    合计进价 REAL,
    合计售价 REAL,
    合计底价 REAL,
    日期     TEXT,
    经手人   TEXT COLLATE NOCASE
);

CREATE TABLE 出库明细 (
    会员卡号 TEXT COLLATE NOCASE,
    当前库   TEXT COLLATE NOCASE,
    顾客名称 TEXT COLLATE NOCASE,
    联系电话 TEXT COLLATE NOCASE,
    备注     TEXT COLLATE NOCASE,
    出库单号 TEXT,
    出库日期 TEXT,
    串码     TEXT COLLATE NOCASE,
    机型     TEXT COLLATE NOCASE,
    进价     REAL,
    售价     REAL,
    底价     REAL,
    配件     TEXT COLLATE NOCASE,
    颜色     TEXT COLLATE NOCASE,
    供应商   TEXT COLLATE NOCASE,
    出库原因 TEXT COLLATE NOCASE,
    经手人   TEXT COLLATE NOCASE,
    编号     INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE 退换记录 (
    售价     REAL,
    会员卡号 TEXT COLLATE NOCASE,
    顾客名称 TEXT COLLATE NOCASE,
    联系电话 TEXT COLLATE NOCASE,
    备注     TEXT COLLATE NOCASE,
    串码     TEXT COLLATE NOCASE,
    机型     TEXT COLLATE NOCASE,
    配件     TEXT COLLATE NOCASE,
    颜色     TEXT COLLATE NOCASE,
    供应商   TEXT COLLATE NOCASE,
    进价     REAL,
    底价     REAL,
    当前库   TEXT COLLATE NOCASE,
    日期     TEXT,
    时间     TEXT,
    经手人   TEXT COLLATE NOCASE,
    类别     TEXT COLLATE NOCASE,
    新串码   TEXT COLLATE NOCASE,
    新机型   TEXT COLLATE NOCASE,
    新配件   TEXT COLLATE NOCASE,
    新颜色   TEXT COLLATE NOCASE,
    新供应商 TEXT COLLATE NOCASE,
    新进价   REAL,
    新底价   REAL,
    新售价   REAL,
    编号     INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Accessories and SIM cards ----------------------------------------------

CREATE TABLE 配件管理 (
    配件名称 TEXT COLLATE NOCASE,
    单位     TEXT COLLATE NOCASE,
    进价     REAL,
    售价     REAL,
    数量     REAL                -- may go below zero
);

CREATE TABLE 配件入库记录 (
    备注     TEXT COLLATE NOCASE,
    配件名称 TEXT COLLATE NOCASE,
    单位     TEXT COLLATE NOCASE,
    进价     REAL,
    售价     REAL,
    数量     REAL,
    日期     TEXT,
    经手人   TEXT COLLATE NOCASE
);

CREATE TABLE 配件销售记录 (
    编号     TEXT,
    顾客名称 TEXT COLLATE NOCASE,
    联系电话 TEXT COLLATE NOCASE,
    备注     TEXT COLLATE NOCASE,
    总进价   REAL,
    总售价   REAL,
    配件名称 TEXT COLLATE NOCASE,
    单位     TEXT COLLATE NOCASE,
    进价     REAL,
    售价     REAL,
    数量     REAL,
    日期     TEXT,
    经手人   TEXT COLLATE NOCASE
);

CREATE TABLE 号卡管理 (
    卡号     TEXT COLLATE NOCASE,
    佣金     REAL,
    号码     TEXT COLLATE NOCASE,
    进价     REAL,
    售价     REAL,
    备注     TEXT COLLATE NOCASE,
    运营商   TEXT COLLATE NOCASE
);

CREATE TABLE 号卡入库记录 (
    卡号     TEXT COLLATE NOCASE,
    佣金     REAL,
    号码     TEXT COLLATE NOCASE,
    进价     REAL,
    售价     REAL,
    备注     TEXT COLLATE NOCASE,
    日期     TEXT,
    经手人   TEXT COLLATE NOCASE,
    运营商   TEXT COLLATE NOCASE
);

CREATE TABLE 号卡销售记录 (
    编号     TEXT,
    卡号     TEXT COLLATE NOCASE,
    运营商   TEXT COLLATE NOCASE,
    佣金     REAL,
    号码     TEXT COLLATE NOCASE,
    进价     REAL,
    售价     REAL,
    备注     TEXT COLLATE NOCASE,
    姓名     TEXT COLLATE NOCASE,
    住址     TEXT COLLATE NOCASE,
    日期     TEXT,
    经手人   TEXT COLLATE NOCASE
);

-- Members, repairs, cash -------------------------------------------------

CREATE TABLE 会员卡信息 (
    积分     REAL,
    生日类型 TEXT COLLATE NOCASE,
    会员生日 TEXT COLLATE NOCASE,   -- "m-d", not a full day
    会员卡号 TEXT COLLATE NOCASE,
    卡类别   TEXT COLLATE NOCASE,
    会员姓名 TEXT COLLATE NOCASE,
    性别     TEXT COLLATE NOCASE,
    身份证号 TEXT COLLATE NOCASE,
    生日     TEXT,
    地址     TEXT COLLATE NOCASE,
    固定电话 TEXT COLLATE NOCASE,
    手机     TEXT COLLATE NOCASE,
    起用日期 TEXT
);

-- Exactly one row; the program only updates it.
CREATE TABLE 积分比例 (
    积分比例 REAL
);

CREATE TABLE 流水记录 (
    备注     TEXT COLLATE NOCASE,
    会员卡号 TEXT COLLATE NOCASE,
    会员姓名 TEXT COLLATE NOCASE,
    电话     TEXT COLLATE NOCASE,
    增减积分 REAL,
    增减原因 TEXT COLLATE NOCASE,
    日期     TEXT,
    时间     TEXT,
    经手人   TEXT COLLATE NOCASE
);

CREATE TABLE 收支记录 (
    金额     REAL,
    日期     TEXT,
    时间     TEXT,
    类别     TEXT COLLATE NOCASE,
    经手人   TEXT COLLATE NOCASE
);

CREATE TABLE 日常支出记录 (
    支出金额 REAL,
    提款人   TEXT COLLATE NOCASE,
    经手人   TEXT COLLATE NOCASE,
    支出说明 TEXT COLLATE NOCASE,
    日期     TEXT,
    时间     TEXT
);

CREATE TABLE 返修记录 (
    编号       TEXT,
    供应商     TEXT COLLATE NOCASE,
    配件       TEXT COLLATE NOCASE,
    备注       TEXT COLLATE NOCASE,
    标志       TEXT COLLATE NOCASE,
    送修日期   TEXT,
    串码       TEXT COLLATE NOCASE,
    机型       TEXT COLLATE NOCASE,
    颜色       TEXT COLLATE NOCASE,
    顾客姓名   TEXT COLLATE NOCASE,
    联系电话   TEXT COLLATE NOCASE,
    故障现象   TEXT COLLATE NOCASE,
    送修经手人 TEXT COLLATE NOCASE,
    取机日期   TEXT,            -- NULL while the job is open
    故障原因   TEXT COLLATE NOCASE,
    取机经手人 TEXT COLLATE NOCASE
);

-- Administration ---------------------------------------------------------

CREATE TABLE 操作员 (
    操作员 TEXT COLLATE NOCASE,
    密码   TEXT
);

CREATE TABLE 权限清单 (
    bianhao      TEXT COLLATE NOCASE,
    quanxianming TEXT COLLATE NOCASE,
    xuhao        INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Master lists (suggestions only; rows copy the text) ---------------------

CREATE TABLE 机型 (
    机型 TEXT COLLATE NOCASE,
    型号 TEXT COLLATE NOCASE
);

CREATE TABLE 颜色 (
    颜色 TEXT COLLATE NOCASE
);

CREATE TABLE 商家 (
    供应商家 TEXT COLLATE NOCASE
);

CREATE TABLE 入库原因 (
    入库原因 TEXT COLLATE NOCASE
);

CREATE TABLE 出库原因 (
    出库原因 TEXT COLLATE NOCASE
);

CREATE TABLE 配件类型 (
    配件类型 TEXT COLLATE NOCASE
);

CREATE TABLE 库房名称 (
    库房名称 TEXT COLLATE NOCASE
);

-- Indexes ----------------------------------------------------------------
-- Every statement addresses a stocked handset by IMEI.
CREATE UNIQUE INDEX idx_库存资料_串码 ON 库存资料(串码);
CREATE INDEX idx_库存资料_机型   ON 库存资料(机型);    -- brand prefix search
CREATE INDEX idx_库存资料_供应商 ON 库存资料(供应商);
CREATE INDEX idx_库存资料_当前库 ON 库存资料(当前库);

-- Slip numbers: max(编号) draws the next one.
CREATE INDEX idx_入库单_编号     ON 入库单(编号);
CREATE INDEX idx_入库单_进货日期 ON 入库单(进货日期);

CREATE INDEX idx_入库明细_入库单号 ON 入库明细(入库单号);
CREATE INDEX idx_入库明细_入库日期 ON 入库明细(入库日期);
CREATE INDEX idx_入库明细_串码     ON 入库明细(串码);
CREATE INDEX idx_入库明细_经手人   ON 入库明细(经手人);
CREATE INDEX idx_入库明细_供应商   ON 入库明细(供应商);

CREATE INDEX idx_出库单_编号 ON 出库单(编号);
CREATE INDEX idx_出库单_日期 ON 出库单(日期);

CREATE INDEX idx_出库明细_出库单号 ON 出库明细(出库单号);
CREATE INDEX idx_出库明细_出库日期 ON 出库明细(出库日期);
CREATE INDEX idx_出库明细_串码     ON 出库明细(串码);
CREATE INDEX idx_出库明细_会员卡号 ON 出库明细(会员卡号);
CREATE INDEX idx_出库明细_顾客名称 ON 出库明细(顾客名称);
CREATE INDEX idx_出库明细_联系电话 ON 出库明细(联系电话);
CREATE INDEX idx_出库明细_经手人   ON 出库明细(经手人);

CREATE INDEX idx_退换记录_日期 ON 退换记录(日期);
CREATE INDEX idx_退换记录_类别 ON 退换记录(类别);

-- Stock rows are addressed by the name and unit pair.
CREATE INDEX idx_配件管理_配件名称_单位 ON 配件管理(配件名称, 单位);

CREATE INDEX idx_配件入库记录_日期     ON 配件入库记录(日期);
CREATE INDEX idx_配件入库记录_配件名称 ON 配件入库记录(配件名称);

CREATE INDEX idx_配件销售记录_编号     ON 配件销售记录(编号);
CREATE INDEX idx_配件销售记录_日期     ON 配件销售记录(日期);
CREATE INDEX idx_配件销售记录_顾客名称 ON 配件销售记录(顾客名称);

-- Not unique: the shop may stock the same number twice.
CREATE INDEX idx_号卡管理_号码 ON 号卡管理(号码);

CREATE INDEX idx_号卡入库记录_日期 ON 号卡入库记录(日期);
CREATE INDEX idx_号卡入库记录_号码 ON 号卡入库记录(号码);

CREATE INDEX idx_号卡销售记录_编号 ON 号卡销售记录(编号);
CREATE INDEX idx_号卡销售记录_日期 ON 号卡销售记录(日期);

-- Card numbers are checked for duplicates by the member screens.
CREATE INDEX idx_会员卡信息_会员卡号 ON 会员卡信息(会员卡号);
CREATE INDEX idx_会员卡信息_身份证号 ON 会员卡信息(身份证号);

CREATE INDEX idx_流水记录_日期     ON 流水记录(日期);
CREATE INDEX idx_流水记录_会员卡号 ON 流水记录(会员卡号);

CREATE INDEX idx_收支记录_日期   ON 收支记录(日期);
CREATE INDEX idx_收支记录_经手人 ON 收支记录(经手人);

CREATE INDEX idx_日常支出记录_日期 ON 日常支出记录(日期);

CREATE INDEX idx_返修记录_编号     ON 返修记录(编号);
CREATE INDEX idx_返修记录_串码     ON 返修记录(串码);
CREATE INDEX idx_返修记录_送修日期 ON 返修记录(送修日期);
CREATE INDEX idx_返修记录_取机日期 ON 返修记录(取机日期);

CREATE INDEX idx_操作员_操作员 ON 操作员(操作员);
CREATE INDEX idx_权限清单_bianhao ON 权限清单(bianhao);
