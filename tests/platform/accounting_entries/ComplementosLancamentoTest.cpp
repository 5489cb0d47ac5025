// The complement managers of an entry as the entry manager's aggregates:
// every kind of column survives the trip through its table, new rows take
// the key the entry gets when it posts (also rows a side filter hides), a
// deletion takes every row of the entry to the trash, and a failure in the
// last aggregate leaves nothing written.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"

#include <functional>

namespace zorv::test {
namespace {

class ComplementosLancamento : public EntriesTest {
protected:
    // A new entry on the (empty) entry manager, with the key a post reserves.
    qint64 novoLancamento(TLancamentoMGR &m, const char *valor = "1.234,56")
    {
        const qint64 key = TContabilizacaoMGR::GetChaveLancamento(conn(), 1, 1, true);
        m.SelectVazio();
        m.Append();
        m.FN("BDCODEMP").SetAsInteger(1);
        m.FN("BDCHAVE").SetAsInteger(key);
        m.FN("BDDATA").SetAsDate(QDate(2024, 6, 15));
        m.FN("BDDEBITO").SetAsInteger(kAluguel);
        m.FN("BDCREDITO").SetAsInteger(kBanco);
        m.FN("BDVALOR").SetAsCurrency(R(valor));
        m.FN("BDCONTABILIZACAO").SetAsInteger(1);
        m.Post();
        return key;
    }
    void carrega(TLancamentoMGR &m, qint64 key)
    {
        m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false,
                      {1, key});
    }
    // A row appended as a complement screen writes it while the entry is
    // new: company filled, key 0.
    static void linha(TComplementoLancamentoMGR &c, int lado, const std::vector<std::pair<const char *, QVariant>> &valores)
    {
        c.Append();
        c.FN("BDCODEMP").SetAsInteger(1);
        c.FN("BDCHAVE").SetAsInteger(0);
        if (lado >= 0)
            c.FN("BDDEBCRE").SetAsInteger(lado);
        for (const auto &[nome, v] : valores)
            c.FN(nome).SetValue(v);
        c.Post();
    }
    qint64 linhas(const char *tabela, qint64 key)
    {
        return count(QString::fromLatin1(tabela), QStringLiteral("BDCODEMP = 1 AND BDCHAVE = ?"), {key});
    }
};

// What a column holds, comparable whatever type the database gave back.
QString complementosTexto(const Field &f, const QVariant &esperado)
{
    if (f.IsNull())
        return QStringLiteral("<nulo>");
    if (esperado.userType() == qMetaTypeId<Currency>())
        return f.AsCurrency().toDbString(4);
    switch (esperado.userType()) {
    case QMetaType::Double: return QString::number(f.AsFloat(), 'f', 4);
    case QMetaType::QDate: return f.AsDate().toString(Qt::ISODate);
    case QMetaType::LongLong:
    case QMetaType::Int: return QString::number(f.AsInteger());
    default: return f.AsString();
    }
}
QString complementosTexto(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toDbString(4);
    if (v.userType() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 4);
    if (v.userType() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

QVariant money(qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); }

// Each manager writes its row through the entry's Commit and a fresh pair
// of managers reads it back whole: money to the ten-thousandth (negative
// too), NUMERIC(9,4) rates, dates, 'TRUE' flags, big integers and accented
// texts.
TEST_P(ComplementosLancamento, EachManagerKeepsEveryKindOfColumnThroughTheEntry)
{
    using Fabrica = std::function<TComplementoLancamentoMGR *(QObject *)>;
    const struct {
        const char *nome;
        Fabrica cria;
        int lado;
        std::vector<std::pair<const char *, QVariant>> valores;
    } casos[] = {
        {"Y570", [](QObject *o) { return TZORV_EMPRESAS_TLAN_Y570MGR::CreateMgr(o); }, 1,
         {{"BDCNPJ", QStringLiteral("11.222.333/0001-81")},
          {"BDINDICADOR", 1},
          {"BDNOME", QStringLiteral("Fonte Pagadora São João")},
          {"BDCODREC", 1708},
          {"BDVLRRENDIMENTO", money(12345678)},
          {"BDVLRIR", money(185185)}}},
        {"subcontas", [](QObject *o) { return TZORV_EMPRESAS_TLSUBCTAMGR::CreateMgr(o); }, 0,
         {{"BDCODPATRIMONIAL", QStringLiteral("P-001")},
          {"BDCNPJINVESTIDA", QStringLiteral("44.555.666/0001-99")},
          {"BDQTDEINICIAL", 250},
          {"BDIDENTIFICADORITEM", QStringLiteral("Máquina 7")},
          {"BDDESCRESUMIDA", QStringLiteral("Ajuste a valor justo")},
          {"BDDATARECONHECIMENTO", QDate(2024, 2, 29)},
          {"BDVLRPARCELA", money(-1000001)},
          {"BDADOCAOINICIAL", QStringLiteral("TRUE")}}},
        {"incorporação", [](QObject *o) { return TZORV_EMPRESAS_TLINCORPMGR::CreateMgr(o); }, 1,
         {{"BDCODEMPREENDIMENTO", 3}, {"BDCODIGOUNIIMOB", 101}}},
        {"DES-IF", [](QObject *o) { return TZORV_EMPRESAS_TLDESIFMGR::CreateMgr(o); }, 0,
         {{"BDCODTARBAN", qint64(9000000001)},
          {"BDVALORUNIT", money(1)},
          {"BDVALORPERCENT", 12.3456},
          {"BDCODEVENTCONT", qint64(77)}}},
        {"Carnê-Leão", [](QObject *o) { return TLancamentoCarneLeaoMGR::CreateMgr(o); }, 1,
         {{"BDCODTER", 8}, {"BDCODDEP", 2}}},
        {"Y620", [](QObject *o) { return TZORV_EMPRESAS_TLY620MGR::CreateMgr(o); }, -1,
         {{"BDDATAEVENTO", QDate(2024, 6, 15)},
          {"BDINDRELACIONAMENTO", 5},
          {"BDCODTER", 9},
          {"BDVALORRESULTADO", money(-30000)},
          {"BDVALORPARTICIPACAO", money(99999999999)},
          {"BDPERCAPITALTOTAL", 33.3333},
          {"BDPERCAPITALVOTANTE", 0.0001},
          {"BDVLRRESULTEQUIPATRIMONIAL", money(5)},
          {"BDDATAAQUISICAO", QDate(1999, 12, 31)},
          {"BDSUMARIOCARTORIO", QStringLiteral("TRUE")},
          {"BDNRREGISTROCARTORIO", QStringLiteral("Reg. nº 12")},
          {"BDNOMECARTORIO", QStringLiteral("1º Ofício")},
          {"BDLAUDORFB", QStringLiteral("FALSE")},
          {"BDNRPROCESSO", QStringLiteral("0001/2024")}}},
        {"produtor rural", [](QObject *o) { return TZORV_EMPRESAS_TLPRMGR::CreateMgr(o); }, -1,
         {{"BDCODIMOVRUR", 4},
          {"BDTIPMOV", 1},
          {"BDCTACOR", qint64(123456789012)},
          {"BDCODTER", 100},
          {"BDTIPDOC", 2},
          {"BDTIPLAN", 1},
          {"BDTIPOPE", 0},
          {"BDTRANSFERENCIA", QStringLiteral("TRUE")},
          {"BDTRANSTIPMOV", 2},
          {"BDTRANSCTACOR", qint64(987654321098)},
          {"BDTRANSTIPOPE", 1},
          {"BDTIPOPARTICIPANTE", 2},
          {"BDCPFMANUAL", QStringLiteral("123.456.789-09")},
          {"BDVALORORIGINAL", money(12345600)}}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        qint64 key = 0;
        {
            TLancamentoMGR m(nullptr);
            m.SetConnection(&conn());
            std::unique_ptr<TComplementoLancamentoMGR> c(caso.cria(nullptr));
            c->SetConnection(&conn());
            m.AddAggregateDAO(c.get());
            c->SelectLancamento(0, 0);
            key = novoLancamento(m);
            linha(*c, caso.lado, caso.valores);
            // A memory aggregate waits for its entry.
            EXPECT_EQ(c->Commit(), 0);
            m.Commit();
        }
        TLancamentoMGR m(nullptr);
        m.SetConnection(&conn());
        std::unique_ptr<TComplementoLancamentoMGR> c(caso.cria(nullptr));
        c->SetConnection(&conn());
        m.AddAggregateDAO(c.get());
        carrega(m, key);
        m.AbreComplementos(1, key);
        ASSERT_EQ(c->RecordCount(), 1);
        EXPECT_EQ(c->FN("BDCHAVE").AsInteger(), key) << "the key the post reserved";
        for (const auto &[nome, v] : caso.valores)
            EXPECT_EQ(complementosTexto(c->FN(nome), v), complementosTexto(v)) << nome;
        EXPECT_EQ(c->TemLinhaLado(-1), true);
        if (caso.lado >= 0) {
            EXPECT_TRUE(c->TemLinhaLado(caso.lado));
            EXPECT_FALSE(c->TemLinhaLado(1 - caso.lado));
        }
    }
    expectBalancesMatchEntries();
}

// The side-bound managers the screens leave filtered: a new row the filter
// hides is keyed all the same, a per-side manager's row without a side gets
// its side, a reload lifts the filter, and deleting the entry with the filter
// on takes every row of it (to the trash too).
TEST_P(ComplementosLancamento, FilteredAndPerSideManagersPostAndDeleteWholeRows)
{
    TLancamentoMGR m(nullptr);
    m.SetConnection(&conn());
    TZORV_EMPRESAS_TLINCORPMGR incorp(nullptr);
    TZORV_EMPRESAS_TLSUBCTAMGR rasCre(nullptr);
    TZORV_EMPRESAS_TLSUBCTAMGR rasOutro(nullptr);
    rasCre.SetLadoFixo(1);
    for (TDAOFactory *a : std::initializer_list<TDAOFactory *>{&incorp, &rasCre, &rasOutro}) {
        a->SetConnection(&conn());
        m.AddAggregateDAO(a);
    }
    EXPECT_EQ(m.ComplementosAgregados().size(), 3);
    m.AbreComplementos(0, 0);
    const qint64 key = novoLancamento(m);
    linha(incorp, 0, {{"BDCODEMPREENDIMENTO", 3}});
    linha(incorp, 1, {{"BDCODEMPREENDIMENTO", 4}});
    incorp.DataSet().SetFilter(complemento::FiltroLado(0));
    incorp.DataSet().SetFiltered(true);
    ASSERT_EQ(incorp.RecordCount(), 1);
    // A credit row typed without its side.
    rasCre.Append();
    rasCre.FN("BDCODPATRIMONIAL").SetAsString(QStringLiteral("C-1"));
    rasCre.Post();
    // A row already of another entry (another company's) is left as it is.
    Lancamento daOutra = entry(2, QDate(2024, 6, 1), kCaixa, kVendas, "5,00");
    const qint64 outra = mgr->Lancar(daOutra);
    rasOutro.SelectLancamento(0, 0);
    rasOutro.Append();
    rasOutro.FN("BDCODEMP").SetAsInteger(2);
    rasOutro.FN("BDCHAVE").SetAsInteger(outra);
    rasOutro.FN("BDDEBCRE").SetAsInteger(0);
    rasOutro.Post();
    m.Commit();

    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLINCORP", key), 2);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLSUBCTA"), QStringLiteral("BDCODEMP = 1 AND BDCHAVE = ? AND BDDEBCRE = 1"),
                    {key}),
              1);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLSUBCTA"), QStringLiteral("BDCODEMP = 2 AND BDCHAVE = ?"), {outra}), 1);
    EXPECT_EQ(incorp.RecordCount(), 1) << "the filter stays as the screen left it";

    // The per-side manager opens on its side only.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLSUBCTA (BDCODEMP, BDCHAVE, BDDEBCRE) VALUES (1, ?, 0)"), {key});
    m.AbreComplementos(1, key);
    EXPECT_EQ(rasCre.RecordCount(), 1);
    EXPECT_EQ(rasCre.FN("BDDEBCRE").AsInteger(), 1);
    EXPECT_EQ(incorp.RecordCount(), 2) << "a reload shows both sides";
    EXPECT_EQ(rasOutro.RecordCount(), 2);

    incorp.DataSet().SetFilter(complemento::FiltroLado(1));
    incorp.DataSet().SetFiltered(true);
    carrega(m, key);
    m.Delete();
    m.Commit();
    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLINCORP", key), 0);
    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLSUBCTA", key), 0);
    EXPECT_EQ(incorp.DataSet().Filtered(), true);
    EXPECT_FALSE(incorp.TemLinhaLado(-1));
    EXPECT_FALSE(m.UpdatesPending());
    const QList<qint64> lixo = TLancamentoMGR::ChavesLixeira(conn(), 1, key);
    ASSERT_EQ(lixo.size(), 1);
    EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLINCORP"), QStringLiteral("BDCHAVEEXCLUSAO = ?"), {lixo[0]}), 2);
    EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLSUBCTA"), QStringLiteral("BDCHAVEEXCLUSAO = ?"), {lixo[0]}), 2);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLSUBCTA"), QStringLiteral("BDCODEMP = 2 AND BDCHAVE = ?"), {outra}), 1)
        << "another entry's row stays";
    expectBalancesMatchEntries();
    expectBalancesMatchEntries(2);
}

// The last aggregate fails (two Y570 rows of one side): neither the entry
// nor any complement is written, and the managers keep what was typed.
TEST_P(ComplementosLancamento, AFailureInTheLastAggregateWritesNothing)
{
    const QString antes = snapshot();
    TLancamentoMGR m(nullptr);
    m.SetConnection(&conn());
    TZORV_EMPRESAS_TLY620MGR y620(nullptr);
    TZORV_EMPRESAS_TLSUBCTAMGR ras(nullptr);
    TZORV_EMPRESAS_TLAN_Y570MGR y570(nullptr);
    for (TDAOFactory *a : std::initializer_list<TDAOFactory *>{&y620, &ras, &y570}) {
        a->SetConnection(&conn());
        m.AddAggregateDAO(a);
    }
    m.AbreComplementos(0, 0);
    const qint64 key = novoLancamento(m);
    linha(y620, -1, {{"BDCODTER", 9}});
    linha(ras, 0, {{"BDCODPATRIMONIAL", QStringLiteral("P")}});
    linha(y570, 1, {{"BDNOME", QStringLiteral("A")}});
    linha(y570, 1, {{"BDNOME", QStringLiteral("B")}});
    EXPECT_ANY_THROW(m.Commit());
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 1 AND BDCHAVE = ?"), {key}), 0);
    for (const char *t : {"ZORV_EMPRESAS_TLY620", "ZORV_EMPRESAS_TLSUBCTA", "ZORV_EMPRESAS_TLAN_Y570"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(snapshot(), antes);
    EXPECT_TRUE(m.UpdatesPending());
    EXPECT_EQ(y570.RecordCount(), 2);
}

ZORV_ON_EACH_BACKEND(ComplementosLancamento);

} // namespace
} // namespace zorv::test
