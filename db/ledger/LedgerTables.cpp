// The ledger database's eleven tables: the data the ledger program expects to find.
#include "LedgerSchema.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ledger {
namespace {

// The 10 is a display width and does not narrow the range. AUTO_INCREMENT works only on a key, so
// this type belongs to a table's first column, which createTableStatement makes the primary key.
constexpr std::string_view kUnsignedRowNumber = "INT(10) UNSIGNED NOT NULL AUTO_INCREMENT";
constexpr std::string_view kSignedRowNumber = "INT(10) NOT NULL AUTO_INCREMENT";
// The defaults stand in double quotes, which MySQL reads as text only while ANSI_QUOTES is off;
// sqlModeForFixedStatements leaves that mode out. The number is a length in characters, not bytes.
constexpr std::string_view kText1 = "VARCHAR(1) collate latin2_hungarian_ci default \"\"";
constexpr std::string_view kText2 = "VARCHAR(2) collate latin2_hungarian_ci default \"\"";
constexpr std::string_view kText4 = "VARCHAR(4) collate latin2_hungarian_ci default \"\"";
constexpr std::string_view kText6 = "VARCHAR(6) collate latin2_hungarian_ci default \"\"";
// The seeds of `sorszam` fill this to the end: 20100000 and 10000000 have eight characters each. A
// longer value would be cut or refused, depending on the SQL mode.
constexpr std::string_view kText8 = "VARCHAR(8) collate latin2_hungarian_ci default \"\"";
constexpr std::string_view kText26 = "VARCHAR(26) collate latin2_hungarian_ci default \"\"";
constexpr std::string_view kText45 = "VARCHAR(45) collate latin2_hungarian_ci default \"\"";
// One space, not an empty text; only `tavrik` uses it, for `nEredeti` and `nSzoveg`.
constexpr std::string_view kText45Blank = "VARCHAR(45) collate latin2_hungarian_ci default \" \"";
// Ten digits in all, two of them after the point: the largest amount is 99999999.99, and further
// decimals are rounded off.
constexpr std::string_view kAmount = "DOUBLE(10,2) default \"0.00\"";
constexpr std::string_view kDate = "DATE DEFAULT \"2010-01-01\"";
// The journal's own dates were first written with an empty default, which the servers of the
// time stored as the zero date and current servers refuse; the zero date gives the same table.
constexpr std::string_view kZeroDate = "DATE DEFAULT \"0000-00-00\"";

// The order of the entries is the order in which tables are created, seeded and reported; the
// drops follow dropPosition instead. The string views stay valid in every copy because they point
// at literals.
std::vector<LedgerTable> makeTables()
{
    // `fej` is created first but dropped second, after `tetelek`, whose last number is 1. A seed
    // repeats table and column names in its own SQL text, so a rename in the column list must be
    // made there too. In `sorszam` the seed leaves out `sBank` and `sPenz`, which start at 0.00. A
    // new entry needs the next free drop position, 12 after these eleven.
    return {
        {"fej", "(",
         {{"fID", kUnsignedRowNumber},
          {"fBszam", kText8},
          {"fRkelt", kDate},
          {"fTkelt", kDate},
          {"fKkelt", kDate},
          {"fEredeti", kText45},
          {"fSzoveg", kText45}},
         std::nullopt, 1, "1.Fej tábla létrehozva ", 2},
        {"tetelek", " (",
         {{"tID", kUnsignedRowNumber},
          {"tBszam", kText8},
          {"toKod", kText6},
          {"tFosszeg", kAmount},
          {"tAosszeg", kAmount},
          {"tPkod", kText6}},
         std::nullopt, 2, "2.Tételek tábla létrehozva ", 1},
        {"sorszam", " (",
         {{"sID", kUnsignedRowNumber},
          {"sJel", kText8},
          {"sPkod", kText6},
          {"sEsorszam", kText8},
          {"sBank", kAmount},
          {"sPenz", kAmount}},
         SeedRow{"INSERT INTO `sorszam` (`sID`,     `sJel`,   `sPkod`,  `sEsorszam`  ) VALUES",
                 "(1, \"20100000\", \"10000\", \"10000000\")"},
         3, "3. Sorszám tábla létrehozva ", 4},
        {"tavrik", " (",
         {{"nID", kUnsignedRowNumber},
          {"nBszam", kText8},
          {"nTkelt", kZeroDate},
          {"nKkelt", kZeroDate},
          {"nEredeti", kText45Blank},
          {"nSzoveg", kText45Blank},
          {"nF1", kAmount},        {"nA2", kAmount},  {"nOsszesen3", kAmount},
          {"nF4", kAmount},        {"nA5", kAmount},  {"nOsszesen6", kAmount},
          {"nA7", kAmount},        {"nA8", kAmount},  {"nA9", kAmount},
          {"nF10", kAmount},       {"nF11", kAmount}, {"nF12", kAmount},
          {"nF13", kAmount},       {"nF14", kAmount}, {"nF15", kAmount},
          {"nF16", kAmount},       {"nF17", kAmount}, {"nA18", kAmount},
          {"nF19", kAmount},       {"nA20", kAmount}, {"nF21", kAmount},
          {"nA22", kAmount},       {"nF23", kAmount}, {"nA24", kAmount},
          {"nF25", kAmount},       {"nA26", kAmount}, {"nF27", kAmount},
          {"nA28", kAmount},       {"nF29", kAmount}, {"nA30", kAmount},
          {"nF31", kAmount},       {"nA32", kAmount},
          {"nPkod", kText6},
          {"nho", kText2}},
         std::nullopt, 4, "4.Tavrik tábla létrehozva ", 8},
        {"kontir", " (",
         {{"kID", kUnsignedRowNumber},
          {"kMegn", kText45},
          {"kOkod", kText6},
          {"kSzorzo", kAmount},
          {"kPkod", kText6},
          {"kEkelt", kDate},
          {"km2", kAmount},
          {"kFo", kAmount},
          {"kosszeg", kAmount}},
         SeedRow{"INSERT INTO `kontir` (`kID`,    `kMegn`,  `kOkod`,`kSzorzo`   ) VALUES",
                 "(1, \"Kontiroz\", \"100\", \"1\");"},
         5, "5.Kontir tábla létrehozva ", 6},
        {"kod", " (",
         {{"dID", kUnsignedRowNumber},
          {"dKod", kText6}},
         SeedRow{"INSERT INTO `kod` (`dID`,`dKod`  ) VALUES", "(1, \"a1\");"},
         6, "6.Kód tábla létrehozva ", 5},
        {"partner", " (",
         {{"pID", kSignedRowNumber},
          {"pKod", kText6},
          {"pCim", kText45},
          {"pTulajnev", kText45},
          {"pTulajcim", kText45},
          {"pTulajTel", kText45},
          {"pTulajEmail", kText45},
          {"pCsoportos", kText1},
          {"pBank", kText26},
          {"pBanknev", kText45},
          {"pm2", kAmount},
          {"pFo", "INT default \"0\""},
          {"pFeluj", kAmount},
          {"pUzem", kAmount},
          {"pTart", kAmount},
          {"pMemo", "BLOB default \"\""}},
         SeedRow{"INSERT INTO `partner` (`pID`,  `pKod`,              pBank, `pTulajnev`  ) VALUES",
                 "(1, \"182101\", \"12345678-12345678\", \"Lakó\");"},
         7, "7. Partner tábla létrehozva ", 3},
        {"munka", " (",
         {{"mID", kSignedRowNumber},
          {"mBszam", kText8},
          {"mKkelt", kDate},
          {"moKod", kText6},
          {"mFosszeg", kAmount},
          {"mAosszeg", kAmount},
          {"mPkod", kText6},
          {"mHonap", kText2},
          {"mTomb", kText4}},
         std::nullopt, 8, "8. Munka tábla létrehozva ", 9},
        {"eloiras", " (",
         {{"eID", kUnsignedRowNumber},
          {"eBszam", kText8},
          {"eKkelt", kDate},
          {"eoKod", kText6},
          {"eFosszeg", kAmount},
          {"eAosszeg", kAmount},
          {"ePkod", kText6}},
         std::nullopt, 9, "9.Előírás tábla létrehozva ", 7},
        {"meloiras", " (",
         {{"lID", kSignedRowNumber},
          {"lBszam", kText8},
          {"lKkelt", kDate},
          {"loKod", kText6},
          {"lFosszeg", kAmount},
          {"lAosszeg", kAmount},
          {"lPkod", kText6}},
         std::nullopt, 10, "10.Munka előírás tábla létrehozva ", 10},
        {"oszlopkod", " (",
         {{"oID", kSignedRowNumber},
          {"oKod", kText6},
          {"oMegn", kText45},
          {"oSor", kText6},
          {"oOszlop", kText6}},
         std::nullopt, 11, "11.Oszlopkód tábla létrehozva ", 11},
    };
}

} // namespace

const std::vector<LedgerTable>& ledgerTables()
{
    // Built once, at the first call, and kept until the program ends, so the pointers and
    // references that ledgerTablesInDropOrder and ledgerTable hand out stay valid.
    static const std::vector<LedgerTable> tables = makeTables();
    return tables;
}

const std::vector<const LedgerTable*>& ledgerTablesInDropOrder()
{
    // Sorted and checked at the first call. If the check throws, nothing is kept and the next call
    // tries again. dropTheLedgersTables asks for this order before its first drop, so a wrong
    // position costs no table.
    static const std::vector<const LedgerTable*> inDropOrder = [] {
        std::vector<const LedgerTable*> tables;
        // By reference: a copy would leave pointers to a loop variable that is gone.
        for (const LedgerTable& table : ledgerTables())
            tables.push_back(&table);
        // Gives tetelek 1, fej 2, partner 3, sorszam 4 and so on to oszlopkod 11. Equal positions
        // may come out in either order here; the loop below refuses them.
        std::sort(tables.begin(), tables.end(), [](const LedgerTable* a, const LedgerTable* b) {
            return a->dropPosition < b->dropPosition;
        });
        // Each table has a place of its own, 1 to 11: a schema that says otherwise is no schema.
        for (std::size_t i = 0; i < tables.size(); ++i)
            if (tables[i]->dropPosition != static_cast<int>(i) + 1)
                throw std::logic_error("the ledger tables' drop positions are not 1 to "
                                       + std::to_string(tables.size()));
        // Reached only with positions 1 to n, no gap and no repeat: with two tables at 4, index 4
        // would hold 4 where 5 is due.
        return tables;
    }();
    return inDropOrder;
}

} // namespace ledger
