// An entry with every complement, the way the entry screen keeps them (one
// memory aggregate per complement, one per side where the screen has two):
// posted in one Commit, read back by fresh managers and by the entry screen,
// altered (a row changed, one removed, one added), deleted (rows gone, trash
// copies kept) and brought back from the trash. A failure in the last
// aggregate of an alteration leaves the stored entry as it was.

#include "tests/entries/LancamentoFixture.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/db/Sql.h"

#include <map>

namespace zorv::test {
namespace {

// The entry manager and its aggregates, in the order the screen adds them.
struct IdaVoltaGerentes {
    TLancamentoMGR lan{nullptr};
    TLancamentoCentroCustoMGR ccD{nullptr, QString(), QStringLiteral("tbTLCC"), tpMemory};
    TLancamentoCentroCustoMGR ccC{nullptr, QString(), QStringLiteral("tbTLCC"), tpMemory};
    TZORV_EMPRESAS_TLY620MGR y620{nullptr};
    TZORV_EMPRESAS_TLSUBCTAMGR rasD{nullptr};
    TZORV_EMPRESAS_TLSUBCTAMGR rasC{nullptr};
    TZORV_EMPRESAS_TLINCORPMGR incorp{nullptr};
    TZORV_EMPRESAS_TLPRMGR pr{nullptr};
    TLancamentoCarneLeaoMGR clD{nullptr};
    TLancamentoCarneLeaoMGR clC{nullptr};
    TZORV_EMPRESAS_TLDESIFMGR desif{nullptr};
    TZORV_EMPRESAS_TLAN_Y570MGR y570{nullptr};

    explicit IdaVoltaGerentes(Connection &c)
    {
        rasD.SetLadoFixo(0);
        rasC.SetLadoFixo(1);
        clD.SetLadoFixo(0);
        clC.SetLadoFixo(1);
        lan.SetConnection(&c);
        for (TDAOFactory *a : std::initializer_list<TDAOFactory *>{&ccD, &ccC, &y620, &rasD, &rasC, &incorp, &pr, &clD,
                                                                    &clC, &desif, &y570}) {
            a->SetConnection(&c);
            lan.AddAggregateDAO(a);
        }
    }
    void carrega(int empresa, qint64 chave)
    {
        lan.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false,
                        {empresa, chave});
        ccD.getConsultaRateio(empresa, chave);
        lan.AbreComplementos(empresa, chave);
    }
};

// A row as a complement screen writes it: the record's company and key (0
// while the entry is new; -1 leaves it empty, as a split row is typed), the
// side, the values.
void idaVoltaLinha(TDAOFactory &m, qint64 chave, int lado, const std::vector<std::pair<const char *, QVariant>> &valores)
{
    m.Append();
    m.FN("BDCODEMP").SetAsInteger(1);
    if (chave >= 0)
        m.FN("BDCHAVE").SetAsInteger(chave);
    if (lado >= 0)
        m.FN("BDDEBCRE").SetAsInteger(lado);
    for (const auto &[nome, v] : valores)
        m.FN(nome).SetValue(v);
    m.Post();
}

QVariant idaVoltaMoney(const char *texto) { return QVariant::fromValue(Currency::parse(QString::fromUtf8(texto))); }

const char *const kIdaVoltaTabelas[] = {"ZORV_EMPRESAS_TLCC",      "ZORV_EMPRESAS_TLY620",   "ZORV_EMPRESAS_TLAN_Y570",
                                        "ZORV_EMPRESAS_TLSUBCTA",  "ZORV_EMPRESAS_TLINCORP", "ZORV_EMPRESAS_TLPR",
                                        "ZORV_EMPRESAS_TLCARNELEAO", "ZORV_EMPRESAS_TLDESIF"};

class LancamentoComplementosIdaVolta : public LancamentoFixture {
protected:
    // Rows of the entry per live table ("table" or "table/side").
    std::map<QString, qint64> contagem(qint64 chave)
    {
        std::map<QString, qint64> out;
        for (const char *t : kIdaVoltaTabelas) {
            const QString tabela = QString::fromLatin1(t);
            out[tabela] = Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BDCODEMP = 1 AND BDCHAVE = ?").arg(tabela),
                                      {chave})
                              .toLongLong();
        }
        return out;
    }
    // Rows of a deletion key per trash table, under the live table's name.
    std::map<QString, qint64> contagemLixeira(qint64 chaveExclusao)
    {
        std::map<QString, qint64> out;
        for (const char *t : kIdaVoltaTabelas) {
            const QString tabela = QString::fromLatin1(t);
            const QString lixeira = QString(tabela).replace(QStringLiteral("ZORV_EMPRESAS_"), QStringLiteral("ZORV_LX_EMPRESAS_"));
            out[tabela] = Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BDCHAVEEXCLUSAO = ?").arg(lixeira),
                                      {chaveExclusao})
                              .toLongLong();
        }
        return out;
    }
    QVariant coluna(const char *tabela, const char *col, qint64 chave, int lado)
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM %2 WHERE BDCODEMP = 1 AND BDCHAVE = ? AND BDDEBCRE = ?")
                               .arg(QString::fromLatin1(col), QString::fromLatin1(tabela)),
                           {chave, lado});
    }
};

TEST_P(LancamentoComplementosIdaVolta, AnEntryWithEveryComplementGoesThereAndBack)
{
    // 1. A new entry typed with every complement, posted in one Commit.
    qint64 chave = 0;
    {
        IdaVoltaGerentes g(conn());
        g.lan.SelectVazio();
        g.ccD.SelectVazio();
        g.ccC.SelectVazio();
        g.lan.AbreComplementos(0, 0);
        g.lan.Append();
        g.lan.FN("BDCODEMP").SetAsInteger(kEmpresa);
        g.lan.FN("BDDATA").SetAsDate(QDate(2024, 3, 15));
        g.lan.FN("BDDEBITO").SetAsInteger(kAluguel);
        g.lan.FN("BDCREDITO").SetAsInteger(kBanco);
        g.lan.FN("BDVALOR").SetAsCurrency(Currency::parse(QStringLiteral("1.234,56")));
        g.lan.FN("BDCONTABILIZACAO").SetAsInteger(1);
        g.lan.Post();
        // The complements are typed before the entry has its key.
        idaVoltaLinha(g.ccD, -1, 0, {{"BDCODCENTRO", 1}, {"BDCODTPCC", 1}, {"BDVALOR", idaVoltaMoney("1.234,56")}});
        idaVoltaLinha(g.y620, 0, -1, {{"BDCODTER", kAlfa}, {"BDPERCAPITALTOTAL", 12.5}, {"BDVALORRESULTADO", idaVoltaMoney("-3,00")}});
        idaVoltaLinha(g.y570, 0, 1, {{"BDNOME", QStringLiteral("Fonte")}, {"BDVLRIR", idaVoltaMoney("1.234,56")}});
        idaVoltaLinha(g.rasD, 0, 0, {{"BDCODPATRIMONIAL", QStringLiteral("D-1")}, {"BDVLRPARCELA", idaVoltaMoney("10,01")}});
        idaVoltaLinha(g.rasC, 0, 1, {{"BDCODPATRIMONIAL", QStringLiteral("C-1")}, {"BDDATARECONHECIMENTO", QDate(2024, 1, 2)}});
        idaVoltaLinha(g.incorp, 0, 0, {{"BDCODEMPREENDIMENTO", 3}, {"BDCODIGOUNIIMOB", 101}});
        idaVoltaLinha(g.incorp, 0, 1, {{"BDCODEMPREENDIMENTO", 4}});
        idaVoltaLinha(g.clD, 0, 0, {{"BDCODTER", kMaria}});
        idaVoltaLinha(g.clC, 0, 1, {{"BDCODTER", kAlfa}, {"BDCODDEP", 2}});
        idaVoltaLinha(g.desif, 0, 0, {{"BDCODTARBAN", qint64(77)}, {"BDVALORPERCENT", 1.5}});
        idaVoltaLinha(g.pr, 0, -1, {{"BDCODIMOVRUR", 4}, {"BDVALORORIGINAL", idaVoltaMoney("1.234,56")}});
        // The side filters a complement screen leaves on.
        g.incorp.DataSet().SetFilter(complemento::FiltroLado(1));
        g.incorp.DataSet().SetFiltered(true);
        // The key is given just before the post, as the screen's post does.
        chave = TContabilizacaoMGR::GetChaveLancamento(conn(), kEmpresa, 1, true);
        g.lan.Edit();
        g.lan.FN("BDCHAVE").SetAsInteger(chave);
        g.lan.Post();
        g.lan.Commit();
        EXPECT_FALSE(g.lan.UpdatesPending());
    }
    const std::map<QString, qint64> completo{
        {QStringLiteral("ZORV_EMPRESAS_TLCC"), 1},        {QStringLiteral("ZORV_EMPRESAS_TLY620"), 1},
        {QStringLiteral("ZORV_EMPRESAS_TLAN_Y570"), 1},   {QStringLiteral("ZORV_EMPRESAS_TLSUBCTA"), 2},
        {QStringLiteral("ZORV_EMPRESAS_TLINCORP"), 2},    {QStringLiteral("ZORV_EMPRESAS_TLPR"), 1},
        {QStringLiteral("ZORV_EMPRESAS_TLCARNELEAO"), 2}, {QStringLiteral("ZORV_EMPRESAS_TLDESIF"), 1},
    };
    EXPECT_EQ(contagem(chave), completo);

    // 2. The entry screen loads them into its aggregates, each side-bound
    // manager of one side on its side.
    {
        ScreenDriver d;
        TfrLancamento *t = abre(d);
        ASSERT_TRUE(t);
        digitaChave(d, kEmpresa, chave);
        const struct {
            const char *nome;
            TDAOFactory *m;
            int linhas;
            int lado;
        } carregados[] = {
            {"FRASDAODEB", t->FRASDAODEB, 1, 0},
            {"FRASDAOCRE", t->FRASDAOCRE, 1, 1},
            {"FCarneLeaoDAODeb", t->FCarneLeaoDAODeb, 1, 0},
            {"FCarneLeaoDAOCre", t->FCarneLeaoDAOCre, 1, 1},
            {"FLanIncorpDAO", t->FLanIncorpDAO, 2, -1},
            {"FLanDESIFDAO", t->FLanDESIFDAO, 1, 0},
            {"FLanY570DAO", t->FLanY570DAO, 1, 1},
            {"FZORV_EMPRESAS_TLY620DAO", t->FZORV_EMPRESAS_TLY620DAO, 1, -1},
            {"FZORV_EMPRESAS_TLPR", t->FZORV_EMPRESAS_TLPR, 1, -1},
        };
        for (const auto &c : carregados) {
            SCOPED_TRACE(c.nome);
            ASSERT_TRUE(c.m && c.m->Active());
            EXPECT_EQ(c.m->RecordCount(), c.linhas);
            if (c.lado >= 0) {
                EXPECT_EQ(c.m->FN("BDDEBCRE").AsInteger(), c.lado);
            }
            EXPECT_EQ(c.m->FN("BDCHAVE").AsInteger(), chave);
        }
        EXPECT_EQ(t->FRASDAODEB->FN("BDCODPATRIMONIAL").AsString(), QStringLiteral("D-1"));
        EXPECT_EQ(d.takeMessages(), QStringList());
    }

    // 3. An alteration whose last aggregate fails (a second Y570 row of the
    // credit side) leaves the stored complements as they were.
    {
        IdaVoltaGerentes g(conn());
        g.carrega(kEmpresa, chave);
        ASSERT_EQ(g.rasD.RecordCount(), 1);
        g.rasD.Edit();
        g.rasD.FN("BDCODPATRIMONIAL").SetAsString(QStringLiteral("perdido"));
        g.rasD.Post();
        idaVoltaLinha(g.y570, chave, 1, {{"BDNOME", QStringLiteral("Repetida")}});
        EXPECT_ANY_THROW(g.lan.Commit());
        EXPECT_EQ(coluna("ZORV_EMPRESAS_TLSUBCTA", "BDCODPATRIMONIAL", chave, 0).toString(), QStringLiteral("D-1"));
        EXPECT_EQ(contagem(chave), completo);
        g.lan.RollBack();
    }

    // 4. Fresh managers alter it: a row changed, one removed, one added.
    {
        IdaVoltaGerentes g(conn());
        g.carrega(kEmpresa, chave);
        ASSERT_EQ(g.rasD.RecordCount(), 1);
        g.rasD.Edit();
        g.rasD.FN("BDVLRPARCELA").SetAsCurrency(Currency::parse(QStringLiteral("20,02")));
        g.rasD.Post();
        ASSERT_EQ(g.clC.RecordCount(), 1);
        g.clC.Delete();
        idaVoltaLinha(g.desif, chave, 1, {{"BDCODTARBAN", qint64(78)}});
        g.lan.Commit();
    }
    std::map<QString, qint64> alterado = completo;
    alterado[QStringLiteral("ZORV_EMPRESAS_TLCARNELEAO")] = 1;
    alterado[QStringLiteral("ZORV_EMPRESAS_TLDESIF")] = 2;
    EXPECT_EQ(contagem(chave), alterado);
    EXPECT_EQ(Currency::fromRaw(coluna("ZORV_EMPRESAS_TLSUBCTA", "BDVLRPARCELA", chave, 0).toLongLong()),
              Currency::parse(QStringLiteral("20,02")));
    EXPECT_EQ(coluna("ZORV_EMPRESAS_TLCARNELEAO", "BDCODTER", chave, 0).toInt(), kMaria);
    EXPECT_EQ(coluna("ZORV_EMPRESAS_TLDESIF", "BDCODTARBAN", chave, 1).toLongLong(), 78);

    // 5. Deleted: no row of it is left, the trash keeps a copy of each.
    {
        IdaVoltaGerentes g(conn());
        g.carrega(kEmpresa, chave);
        g.clD.DataSet().SetFilter(complemento::FiltroLado(0));
        g.clD.DataSet().SetFiltered(true);
        g.lan.Delete();
        g.lan.Commit();
    }
    std::map<QString, qint64> nada;
    for (const char *t : kIdaVoltaTabelas)
        nada[QString::fromLatin1(t)] = 0;
    EXPECT_EQ(contagem(chave), nada);
    EXPECT_FALSE(campo(chave, QStringLiteral("BDCHAVE")).isValid());
    const QList<qint64> lixo = TLancamentoMGR::ChavesLixeira(conn(), kEmpresa, chave);
    ASSERT_EQ(lixo.size(), 1);
    EXPECT_EQ(contagemLixeira(lixo[0]), alterado);

    // 6. Brought back from the trash, with the complements as they were.
    TLancamentoMGR m(nullptr);
    m.SetConnection(&conn());
    EXPECT_EQ(m.RecuperarLixeira(lixo[0]), chave);
    EXPECT_EQ(contagem(chave), alterado);
    EXPECT_EQ(Currency::fromRaw(coluna("ZORV_EMPRESAS_TLSUBCTA", "BDVLRPARCELA", chave, 0).toLongLong()),
              Currency::parse(QStringLiteral("20,02")));
    EXPECT_EQ(contagemLixeira(lixo[0]), nada);
}

ZORV_ON_EACH_BACKEND(LancamentoComplementosIdaVolta);

} // namespace
} // namespace zorv::test
