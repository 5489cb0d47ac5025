// The printed journal of the hand-worked company of LedgerFixture:
//   E1 05/01/2024 D Banco 11  C Caixa 10     300,00 "Depósito" doc DEP-1
//   E2 20/01/2024 D Caixa 10  C Receita 50   500,00 "Venda à vista" doc NF 10
//   E4 25/01/2024 D Clientes 20 (Alfa) C Receita 50  150,00
//   E3 10/02/2024 D Aluguéis 60 (centre 1) C Caixa 10  200,00
// January totals 950,00 on both sides, February 200,00, the period 1.150,00.

#include "tests/ledger/LedgerFixture.h"

#include "ledger/uRelDiario.h"
#include "platform/accounting/RelatorioDiario.h"
#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TControleLivroDiario.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

namespace zorv::test {
namespace {

// Checks the printed journal at three depths: the rows the data source yields, the text of the
// PDFs the screen produces, and the register kept for definitive books. Row tests go through
// linhas, which flattens each row to a string. Screen tests open the form with abre, click its
// buttons and read the captured PDF back with pdfTexto, paginas and linhaCom. SetUp swaps the
// global report output for a recorder, so the cases read what was printed from saida; TearDown
// puts the earlier service back. Each case adds its own entries to the base company.
class RelDiarioTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, and the form class is registered only if the registry lacks
        // it, because the registry outlives a single test and this method runs before each one.
        LedgerFixture::SetUp();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelDiario")))
            uRelDiario_Initialization();
        auto r = std::make_unique<RecordingReportOutput>();
        // The raw pointer is taken before the move below; from then on the service holder owns the
        // recorder and saida only observes it.
        saida = r.get();
        saida->setPastaPdf(m_dir.path());
        // The call hands back the service that was active, which is kept so that TearDown can
        // restore it.
        m_anterior = setReportOutputService(std::move(r));
    }
    void TearDown() override
    {
        // The recorder returned here is not kept, so saida must not be used after this line.
        setReportOutputService(std::move(m_anterior));
        LedgerFixture::TearDown();
    }

    // Posts one entry for a company of the caller's choice, which the branch cases need, and with
    // a chosen type, which the grouping cases need. An account of 0 leaves that side out, as in
    // the type 9 entry that has only a debit. Returns what Lancar returns.
    qint64 lancaEm(int empresa, QDate data, int debito, int credito, const char *valor, int tipo = 1,
                   const QString &complemento = QString())
    {
        TLancamentoMGR mgr(nullptr);
        Lancamento l;
        l.empresa = empresa;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        // The result is dereferenced unchecked, so valor must be a literal that parses in the
        // database form, with a point as in "10.00".
        l.valor = *Currency::tryParseDb(QString::fromLatin1(valor));
        l.tipoLancamento = tipo;
        l.complemento = complemento;
        return mgr.Lancar(l);
    }

    // The journal's rows as "dd/MM company account side debit credit | extra".
    QStringList linhas(const QString &filiais, const QString &centros, int modelo, int detalharFilial,
                       int participante, const QString &grupos)
    {
        // An empty list comes back both when the manager reports failure and when no row matches,
        // so callers cannot tell the two apart. The period is fixed at January and February 2024,
        // wide enough for the base entries; an entry dated outside it would never show up in the
        // result.
        TLancamentoMGR mgr(nullptr);
        if (!mgr.GetRelatorioDiario(kEmpresa, QDate(2024, 1, 1), QDate(2024, 2, 29), filiais, centros, detalharFilial,
                                    modelo, participante, 1, detalharFilial != 0, true, grupos))
            return {};
        ReportDataSource &f = *mgr.FonteRelatorioDiario();
        // Columns are looked up by name, so the expected strings do not depend on the order of the
        // source's fields.
        auto campo = [](const char *n) { return std::size_t(FonteDiario::Campo(n)); };
        QStringList out;
        std::vector<QVariant> row;
        f.rewind();
        while (f.next(row)) {
            QString extra;
            // Empty texts are skipped and the rest keep this order: debit participant, credit
            // participant, cost centre split, complement. A row with a split therefore ends in "|
            // D: 1 - Administrativo: 200,00 | Aluguel fevereiro".
            for (const char *n : {"prparticipantedeb", "prparticipantecre", "prcentrocusto", "prcomplemento"})
                if (!row[campo(n)].toString().isEmpty())
                    extra += QStringLiteral(" | ") + row[campo(n)].toString();
            // The side is -1 when one row carries both accounts' amounts, 0 for a debit row and 1
            // for a credit row. The two amounts and the extra text go into a single arg call, so a
            // percent sign inside a complement is not taken for a placeholder.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6%7")
                       .arg(row[campo("prdata")].toDate().toString(QStringLiteral("dd/MM")))
                       .arg(row[campo("prEmpresa")].toInt())
                       .arg(row[campo("prconta")].toInt())
                       .arg(row[campo("prdebcre")].toInt())
                       .arg(row[campo("prvalordeb")].value<Currency>().toString(),
                            row[campo("prvalorcre")].value<Currency>().toString(), extra);
        }
        return out;
    }

    // Opens the form already filled with the main company and the same two months that linhas
    // uses; a case then changes only the options it is about.
    TfrRelDiario *abre(ScreenDriver &d)
    {
        auto *tela = d.open<TfrRelDiario>(QStringLiteral("TfrRelDiario"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        tela->edDatIni->SetData(QDate(2024, 1, 1));
        tela->edDatFin->SetData(QDate(2024, 2, 29));
        return tela;
    }

    // The "-layout" switch keeps the columns of a printed row on one text line, which linhaCom
    // relies on, and the final "-" sends the text to standard output. If the tool cannot run, the
    // text is empty: checks that something is present then fail, but checks that something is
    // absent would pass, so pair the two.
    QString pdfTexto(const QString &arquivo) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Splits the text at the form feed that pdftotext writes after each page, so index 0 is the
    // first page of the file.
    QStringList paginas(const QString &arquivo) const
    {
        QStringList p = pdfTexto(arquivo).split(QLatin1Char('\f'));
        // The feed after the last page leaves an empty tail, which would otherwise count as one
        // page too many.
        if (!p.isEmpty() && p.last().trimmed().isEmpty())
            p.removeLast();
        return p;
    }
    // Gives the first line holding the fragment, with runs of blanks reduced to one so that
    // "950,00 950,00" matches whatever the column spacing. Later matches are not seen, and no
    // match gives an empty string, which fails the endsWith checks.
    static QString linhaCom(const QString &texto, const QString &trecho)
    {
        for (const QString &l : texto.split(QLatin1Char('\n')))
            if (l.contains(trecho))
                return l.simplified();
        return QString();
    }

    // Not owned; valid from SetUp until TearDown replaces the service.
    RecordingReportOutput *saida = nullptr;
    // Receives the recorder's PDFs and the definitive book, and is removed together with the test
    // object.
    QTemporaryDir m_dir;

private:
    std::unique_ptr<ReportOutputService> m_anterior;
};

// --- rows ------------------------------------------------------------------------------------------------------

TEST_P(RelDiarioTest, EachModelsRowsInDateOrder)
{
    // Simplified and normal: one row per entry; detailed: one per side.
    const QStringList entradas{QStringLiteral("05/01 1 11 -1 300,00 300,00 | Depósito"),
                               QStringLiteral("20/01 1 10 -1 500,00 500,00 | Venda à vista"),
                               QStringLiteral("25/01 1 20 -1 150,00 150,00 | Venda a prazo"),
                               QStringLiteral("10/02 1 60 -1 200,00 200,00 | Aluguel fevereiro")};
    // Models 0 and 2 must yield identical rows. E4 comes before E3 because the order is by date,
    // not by the number of the entry.
    EXPECT_EQ(linhas(QString(), QString(), 0, 0, 0, QString()), entradas);
    EXPECT_EQ(linhas(QString(), QString(), 2, 0, 0, QString()), entradas);
    // Model 1 splits the four entries into eight rows, debit before credit, and the complement
    // stands only on the debit row.
    EXPECT_EQ(linhas(QString(), QString(), 1, 0, 0, QString()),
              (QStringList{QStringLiteral("05/01 1 11 0 300,00 0,00 | Depósito"), QStringLiteral("05/01 1 10 1 0,00 300,00"),
                           QStringLiteral("20/01 1 10 0 500,00 0,00 | Venda à vista"),
                           QStringLiteral("20/01 1 50 1 0,00 500,00"),
                           QStringLiteral("25/01 1 20 0 150,00 0,00 | Venda a prazo"),
                           QStringLiteral("25/01 1 50 1 0,00 150,00"),
                           QStringLiteral("10/02 1 60 0 200,00 0,00 | Aluguel fevereiro"),
                           QStringLiteral("10/02 1 10 1 0,00 200,00")}));
}

// Type 9 is the type these entries share, so passing "9" as the group list merges them while the
// fixture's own entries stay single.
TEST_P(RelDiarioTest, GroupedTypesCostCentresParticipantsAndBranches)
{
    lancaEm(kEmpresa, QDate(2024, 1, 20), kCaixa, kReceita, "10.00", 9, QStringLiteral("planilha 1"));
    lancaEm(kEmpresa, QDate(2024, 1, 20), kCaixa, kReceita, "15.00", 9, QStringLiteral("planilha 2"));
    // With no credit account, this entry gives one grouped row instead of two.
    lancaEm(kEmpresa, QDate(2024, 1, 5), kCaixa, 0, "7.00", 9);
    // Type 9 grouped per day, account and side, after the day's other rows.
    const QStringList agrupado = linhas(QString(), QString(), 0, 0, 0, QStringLiteral("9"));
    // Four fixture entries plus three groups: 05/01 account 10 debit 7,00; 20/01 account 10 debit
    // 10,00 + 15,00 = 25,00; 20/01 account 50 credit 25,00. The ungrouped list below also has
    // seven rows, but as 4 + 3 entries, so the count alone does not prove the grouping.
    ASSERT_EQ(agrupado.size(), 7);
    // Twenty-six characters reach just past the first letter of the description, enough to pin the
    // date, account, side and amounts.
    EXPECT_EQ(agrupado[1].left(26), QStringLiteral("05/01 1 10 0 7,00 0,00 | L"));
    EXPECT_EQ(agrupado[2], QStringLiteral("20/01 1 10 -1 500,00 500,00 | Venda à vista"));
    EXPECT_TRUE(agrupado[3].startsWith(QStringLiteral("20/01 1 10 0 25,00 0,00 | Lançamentos agrupados:"))) << agrupado[3].toStdString();
    EXPECT_TRUE(agrupado[4].startsWith(QStringLiteral("20/01 1 50 1 0,00 25,00 | Lançamentos agrupados:"))) << agrupado[4].toStdString();
    // Without grouping they are entries of their own.
    EXPECT_EQ(linhas(QString(), QString(), 0, 0, 0, QString()).size(), 7);

    // Cost centre 1: only its entries, with the split of each side.
    EXPECT_EQ(linhas(QString(), QStringLiteral("1"), 0, 0, 0, QString()),
              QStringList{QStringLiteral("10/02 1 60 -1 200,00 200,00 | D: 1 - Administrativo: 200,00 | Aluguel fevereiro")});
    // A centre without entries gives an empty result, while a list that is not made of numbers
    // raises EDatabase instead of reaching the query as text.
    EXPECT_TRUE(linhas(QString(), QStringLiteral("2"), 0, 0, 0, QString()).isEmpty());
    EXPECT_THROW(linhas(QString(), QStringLiteral("1;drop"), 0, 0, 0, QString()), EDatabase);

    // Participants of the sides.
    const QStringList comParticipante = linhas(QString(), QString(), 1, 0, 1, QString());
    // The participant comes before the complement and appears on the side that has one, here the
    // debit to account 20.
    EXPECT_TRUE(comParticipante.contains(QStringLiteral("25/01 1 20 0 150,00 0,00 | 100 - Comercial Alfa Ltda | Venda a prazo")))
        << comParticipante.join(QLatin1Char('\n')).toStdString();

    // A branch's entry: in date order with the head office's, or after
    // them when detailed by branch.
    lancaEm(kFilial, QDate(2024, 1, 6), kCaixa, kReceita, "40.00");
    // Index 2 is the branch's place by date: E1 and the 7,00 entry of 05/01 precede it.
    const QStringList porData = linhas(QStringLiteral("1,2"), QString(), 0, 0, 0, QString());
    ASSERT_GE(porData.size(), 3);
    EXPECT_TRUE(porData[2].startsWith(QStringLiteral("06/01 2 10 -1 40,00"))) << porData.join(QLatin1Char('\n')).toStdString();
    // The same entry moves to the very end, after 10/02, since company now ranks above date.
    const QStringList porFilial = linhas(QStringLiteral("1,2"), QString(), 0, 1, 0, QString());
    EXPECT_TRUE(porFilial.last().startsWith(QStringLiteral("06/01 2 10 -1 40,00")));
    // Naming only the head office drops exactly the branch's one row.
    EXPECT_EQ(linhas(QStringLiteral("1"), QString(), 0, 0, 0, QString()).size(), porData.size() - 1);
}

TEST_P(RelDiarioTest, SmallBlocksReadTheSameRows)
{
    // Several entries a day, a grouped type and splits: read two rows at a
    // time (on PostgreSQL each block starts after the last row's key), the
    // journal is the same as in one block.
    lancaEm(kEmpresa, QDate(2024, 1, 20), kCaixa, kReceita, "10.00", 9);
    lancaEm(kEmpresa, QDate(2024, 1, 20), kCaixa, kReceita, "15.00", 9);
    lancaEm(kEmpresa, QDate(2024, 1, 20), kBanco, kReceita, "5.00", 9);
    // Five more entries on the date of E3, so that blocks of two rows end in the middle of a day,
    // where a wrong restart would lose or repeat rows.
    for (int i = 0; i < 5; ++i)
        lanca(QDate(2024, 2, 10), kAluguel, kCaixa, "1.00", QStringLiteral("Aluguel %1").arg(i), QString(), 0, 1);
    // Builds FonteDiario directly, because the block size is set in its parameters, and joins
    // every column of a row, so a difference in a field that linhas leaves out is noticed too.
    auto leitura = [this](int bloco, const QString &centros) {
        ParametrosDiario p;
        p.empresa = kEmpresa;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 2, 29);
        p.modelo = 1;
        p.gruposTipo = {9};
        p.centrosCusto = centros;
        p.bloco = bloco;
        FonteDiario f(conn(), p);
        QStringList out;
        std::vector<QVariant> row;
        f.rewind();
        while (f.next(row)) {
            QStringList v;
            // Currency values are written with their own toString; the userType test is needed
            // because canConvert may also accept other types that merely can be converted.
            for (const QVariant &x : row)
                v << (x.canConvert<Currency>() && x.userType() == qMetaTypeId<Currency>() ? x.value<Currency>().toString()
                                                                                          : x.toString());
            out << v.join(QLatin1Char('|'));
        }
        return out;
    };
    // A block of 2000 exceeds the number of rows, so this reading is the reference made in one go.
    const QStringList inteiro = leitura(2000, QString());
    // That is 8 + 3 + 10 = 21 rows: two sides for each fixture entry, the three groups, and two
    // sides for each new rent entry.
    EXPECT_EQ(inteiro.size(), 2 * 4 + 3 + 2 * 5);   // grouped: Caixa and Banco debits, Receita credit
    EXPECT_EQ(leitura(2, QString()), inteiro);
    const QStringList centro = leitura(2000, QStringLiteral("1"));
    // E3 and the five new entries belong to centre 1, with both sides listed; the type 9 entries
    // have no centre and so add no group.
    EXPECT_EQ(centro.size(), 2 * 6);
    EXPECT_EQ(leitura(2, QStringLiteral("1")), centro);
}

// --- the screen ----------------------------------------------------------------------------------------------

TEST_P(RelDiarioTest, ThePrintWithItsTotalsAndCarriedForwardLines)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // Each option adds something checked below: the day, month and year totals, the
    // carried-forward line and the entry's key.
    for (QCheckBox *c : {tela->ckTotDia, tela->ckTotMes, tela->ckTotAno, tela->ckLinhaTransporte, tela->ckChave})
        c->setChecked(true);
    d.click(QStringLiteral("spPreviaImpressao"));
    // A fatal check, because back() on an empty list is undefined; the form's messages are printed
    // to show why nothing came out.
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    const QString texto = pdfTexto(saida->saidas().back().pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Livro diário"))) << texto.toStdString();
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("Total do dia 20/01/2024")).endsWith(QStringLiteral("500,00 500,00")));
    // linhaCom stops at the first match, so this is January: 300,00 + 500,00 + 150,00 = 950,00.
    // February's total is not examined here.
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("Total do mês")).endsWith(QStringLiteral("950,00 950,00")))
        << texto.toStdString();
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("Total do ano 2024")).endsWith(QStringLiteral("1.150,00 1.150,00")));
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("Total geral")).endsWith(QStringLiteral("1.150,00 1.150,00")));
    // The first carried-forward line already holds the whole period, 950,00 + 200,00.
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("A transportar")).endsWith(QStringLiteral("1.150,00 1.150,00")));
    // The key option puts the entry's number on its own line, so e1 must appear beside its
    // complement.
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("Depósito")).contains(QString::number(e1)));
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('|')).toStdString();
}

TEST_P(RelDiarioTest, OptionRulesTitleAndRefusals)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // "Chave" and "Transação" exclude each other.
    d.click(QStringLiteral("ckChave"));
    // Ticking one option disables the other, and unticking it enables the other again; both
    // directions are tried.
    EXPECT_TRUE(tela->ckChave->isChecked());
    EXPECT_FALSE(tela->ckTransacao->isEnabled());
    d.click(QStringLiteral("ckChave"));
    EXPECT_TRUE(tela->ckTransacao->isEnabled());
    d.click(QStringLiteral("ckTransacao"));
    EXPECT_FALSE(tela->ckChave->isEnabled());
    EXPECT_FALSE(tela->ckChave->isChecked());
    // The choice of account or cost centre printing follows ckCC alone: off here, on once it is
    // ticked.
    EXPECT_FALSE(tela->rgImpContaCC->isEnabled());
    tela->ckCC->setChecked(true);
    EXPECT_TRUE(tela->rgImpContaCC->isEnabled());
    tela->ckCC->setChecked(false);
    // The company has a branch: highlighting is offered; all ticked and not
    // detailed, the consolidated title.
    EXPECT_TRUE(tela->ckDestacarFiliais->isEnabled());
    tela->SelecionaFiliais->getFiliais()->CheckTodos(true);
    // The titles are compared only where the branch selection is available; elsewhere this block
    // is skipped.
    if (tela->spFiliais->isEnabled()) {
        // The title is still an unresolved report expression. The closing ">)]" in the compared
        // text matters, since the plain constant's name is a prefix of the consolidated one.
        EXPECT_TRUE(tela->getTituloRelatorio().startsWith(QStringLiteral("[CampoIdiomaItens(<C_TITULO_DIARIO_CONSOLIDADO>)]")));
        tela->ckFilial->setChecked(true);
        EXPECT_TRUE(tela->getTituloRelatorio().startsWith(QStringLiteral("[CampoIdiomaItens(<C_TITULO_DIARIO>)]")));
        // Put back so that the prints below are not detailed by branch.
        tela->ckFilial->setChecked(false);
    }
    // Equal dates print one day.
    tela->edDatIni->SetData(QDate(2024, 1, 20));
    tela->edDatFin->SetData(QDate(2024, 1, 20));
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u);
    const QString dia = pdfTexto(saida->saidas().back().pdf);
    // Finding this entry first shows that the text was really read, which gives the absence check
    // after it its meaning.
    EXPECT_TRUE(dia.contains(QStringLiteral("Venda à vista")));
    EXPECT_FALSE(dia.contains(QStringLiteral("Depósito")));
    // The final date before the initial one.
    tela->edDatIni->SetData(QDate(2024, 2, 1));
    tela->edDatFin->SetData(QDate(2024, 1, 31));
    // Empties the message list, so the comparison below sees only what the next click produces.
    d.takeMessages();
    d.click(QStringLiteral("spPreviaImpressao"));
    // Reversed dates give two messages: the date rule, then the notice that there is nothing to
    // print.
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("A data final deve ser posterior ou igual à data inicial."),
                                             QStringLiteral("Não há dados a serem impressos.")}));
    // A period without entries, and an archived one.
    tela->edDatIni->SetData(QDate(2024, 3, 1));
    tela->edDatFin->SetData(QDate(2024, 3, 31));
    d.click(QStringLiteral("spPreviaImpressao"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não há dados a serem impressos.")});
    // Only February is archived, yet the request for January and February is refused as a whole,
    // because the two periods overlap.
    ASSERT_GT(TArquivamentoContabil::Arquivar(conn(), kEmpresa, QDate(2024, 2, 1), QDate(2024, 2, 29)), 0);
    tela->edDatIni->SetData(QDate(2024, 1, 1));
    tela->edDatFin->SetData(QDate(2024, 2, 29));
    d.takeMessages();
    d.click(QStringLiteral("spPreviaImpressao"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A escrituração contábil da empresa 1 está arquivada no "
                                                           "período de 01/02/2024 a 29/02/2024.")});
    // Still the single one-day print: the reversed, the empty and the archived period produced no
    // output.
    EXPECT_EQ(saida->saidas().size(), 1u);
}

TEST_P(RelDiarioTest, ADefinitiveBookInVolumesWithItsTermsAndItsRegister)
{
    // About three pages of January entries.
    {
        TLancamentoMGR mgr(nullptr);
        std::vector<Lancamento> lote;
        for (int i = 0; i < 260; ++i) {
            Lancamento l;
            l.empresa = kEmpresa;
            // The days cycle from 1 to 28, so all 260 entries stay within January and each day
            // gets nine or ten.
            l.data = QDate(2024, 1, 1 + i % 28);
            l.debito = kCaixa;
            l.credito = kReceita;
            l.valor = Currency::fromRaw(10000 * (i + 1));
            l.complemento = QStringLiteral("Venda %1").arg(i + 1);
            lote.push_back(l);
        }
        mgr.LancarLote(lote);
    }
    ScreenDriver d;
    auto *tela = abre(d);
    // Zero is what the form shows while the company has no registered book.
    EXPECT_EQ(tela->edNumLivDia->text(), QStringLiteral("0"));
    d.fill(QStringLiteral("edNumLivDia"), QStringLiteral("1"));
    // Three journal pages per volume; with the opening and closing terms, a full volume has five
    // pages.
    d.fill(QStringLiteral("edQuebraPagina"), QStringLiteral("3"));
    // A preview shows the volumes and records nothing.
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TLIVRO WHERE BDCODREL = 2")).toInt(), 0);
    const QList<TControleLivroDiario::Volume> volumes = tela->Volumes();
    ASSERT_EQ(volumes.size(), 2);

    const QString arquivo = m_dir.filePath(QStringLiteral("diario.pdf"));
    // The answer is queued before the click because the file dialog is raised while the click is
    // being handled.
    d.dialogs().answerFile(arquivo);
    d.click(QStringLiteral("spPDF"));
    const QStringList p = paginas(arquivo);
    // Numbering restarts in each volume, so the second one's last page number is also its page
    // count, to be added to the five pages of the first.
    ASSERT_EQ(p.size(), 5 + int(volumes[1].paginaFinal)) << d.messages().join(QLatin1Char('|')).toStdString();
    // In the file, p[0] is the opening term, p[1] to p[3] the journal and p[4] the closing term of
    // volume 1; p[5] opens volume 2. The terms are numbered too, which is why the first journal
    // page is "Folha: 2".
    EXPECT_TRUE(p[0].contains(QStringLiteral("TERMO DE ABERTURA")));
    // Blanks and line ends are collapsed because the term's sentence may wrap on the page.
    EXPECT_TRUE(p[0].simplified().contains(QStringLiteral("Livro Diário número 1 da empresa Comercial Horizonte Ltda")))
        << p[0].toStdString();
    EXPECT_TRUE(p[1].contains(QStringLiteral("Folha: 2")));
    EXPECT_TRUE(p[3].contains(QStringLiteral("Folha: 4")));
    EXPECT_TRUE(p[4].contains(QStringLiteral("TERMO DE ENCERRAMENTO")));
    EXPECT_TRUE(p[4].simplified().contains(QStringLiteral("5 páginas numeradas eletronicamente de 1 a 5"))) << p[4].toStdString();
    EXPECT_TRUE(p[5].simplified().contains(QStringLiteral("Livro Diário número 2")));
    EXPECT_TRUE(p[6].contains(QStringLiteral("Folha: 2")));
    EXPECT_TRUE(p.last().contains(QStringLiteral("TERMO DE ENCERRAMENTO")));
    EXPECT_TRUE(p.last().simplified().contains(QStringLiteral("Livro Diário número 2")));
    EXPECT_TRUE(p.last().simplified().contains(QStringLiteral("a 29/02/2024"))) << p.last().toStdString();

    // Pages to look at: the opening term, a journal page, the closing term.
    if (const QString pasta = qEnvironmentVariable("ZORV_SCREENSHOTS"); !pasta.isEmpty())
        tela->FReport->Engine().exportPng(pasta + QStringLiteral("/diario_definitivo"), 80);

    // The register: one row per volume, in this book's kind.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODLIVRO, BDREFINICIAL, BDREFERENCIA, BDPAGINICIAL, "
                                                    "BDPAGFINAL FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = 2 "
                                                    "ORDER BY BDCODLIVRO"),
                             {kEmpresa});
    // Each row becomes "number first-last month first-last page", with months as yyyymm, for
    // example "1 202401-202401 1-5".
    QStringList reg;
    while (q.next())
        reg << QStringLiteral("%1 %2-%3 %4-%5")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toInt())
                   .arg(q.value(2).toInt())
                   .arg(q.value(3).toInt())
                   .arg(q.value(4).toInt());
    ASSERT_EQ(reg.size(), 2);
    EXPECT_EQ(reg[0], QStringLiteral("1 202401-202401 1-5"));
    // Volumes break by pages, not by months, so January is spread over both: book 1 ends within it
    // and book 2 goes on from there into February.
    EXPECT_TRUE(reg[1].startsWith(QStringLiteral("2 202401-202402 1-"))) << reg[1].toStdString();
    // The next number is offered; the period is refused a second time.
    EXPECT_EQ(tela->edNumLivDia->text(), QStringLiteral("3"));
    d.takeMessages();
    // The form now offers number 3, so the refusal rests on the period already registered and not
    // on a repeated number.
    d.click(QStringLiteral("spPDF"));
    const QStringList m = d.takeMessages();
    ASSERT_EQ(m.size(), 1);
    // The message names the first month found in the register and the volume that holds it.
    EXPECT_EQ(m[0], QStringLiteral("O período de 01/2024 já foi impresso em definitivo no livro diário número 1 "
                                   "(páginas 1 a 5) e não pode ser impresso em definitivo novamente."))
        << m[0].toStdString();
    // The corporate book is a book of its own.
    EXPECT_EQ(TControleLivroDiario::ProximoLivro(conn(), kEmpresa, TControleLivroDiario::kLivroDiarioSocietario), 0);
    // A screen opened anew offers the number that follows.
    ScreenDriver d2;
    // A second form has no state from the first, so its number must come from the register.
    auto *outra = abre(d2);
    EXPECT_EQ(outra->edNumLivDia->text(), QStringLiteral("3"));
}

// Cases written with TEST_P run only once they are instantiated, which this line does for each
// database backend.
ZORV_ON_EACH_BACKEND(RelDiarioTest);

} // namespace
} // namespace zorv::test
