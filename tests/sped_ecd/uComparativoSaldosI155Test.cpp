// The I155 comparison screens driven as the accountant does: two delivered
// files chosen, refused when they do not belong together, compared into the
// result grid with its findings and colours, the current file fixed when
// the ECD export opens the comparison, and two comparisons at once.

#include "tests/platform/accounting/ServicosFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "sped_ecd/uComparativoSaldosI155.h"
#include "sped_ecd/uConsultaComparativoSaldosI155.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

namespace zorv::test {
namespace {

// The expected texts are compared as whole strings, accents and punctuation included, so a changed
// word in a screen message has to be changed here too.
const QString kSemDiferencasI155 = QStringLiteral("Não existem diferenças nos saldos das contas.");
const QString kFimAchadoI155 = QStringLiteral("o saldo anterior e o saldo atual. Dê um duplo clique para ajustar e prosseguir.");
// Has to stay below kFimAchadoI155: globals of one source file are initialised in the order they
// are written, and the concatenation would otherwise read a string that does not exist yet.
const QString kDiferencaSaldoI155 = QStringLiteral(" apresenta diferença entre ") + kFimAchadoI155;

// A delivered ECD of one year: 0000, the I050 accounts "code;superior;kind;name",
// one I150 block with its I155 lines, 9999 and, when signed, the signature.
QString escreveEcdTelaI155(const QString &caminho, const QString &inicio, const QString &fim, const QString &cnpj,
                           const QStringList &contas, const QStringList &saldos, bool assinado = true)
{
    QStringList l;
    l << QStringLiteral("|0000|LECD|%1|%2|COMERCIAL TESTE|%3|SP|").arg(inicio, fim, cnpj);
    for (const QString &c : contas) {
        const QStringList p = c.split(QLatin1Char(';'));
        // The parts change places on the way: "1.01;1;A;CAIXA" becomes
        // |I050|01012020|01|A|1|1.01|1|CAIXA|. An account without a superior keeps its empty
        // second part, because split() does not drop empty parts; dropping them would shift the
        // kind and the name.
        l << QStringLiteral("|I050|01012020|01|%1|1|%2|%3|%4|").arg(p.at(2), p.at(0), p.at(1), p.at(3));
    }
    l << QStringLiteral("|I150|%1|%2|").arg(inicio, fim);
    l << saldos;
    // The count includes the 9999 line itself, which is not in the list yet when size() is read,
    // hence the + 1. With the three accounts and one I155 line there are six lines before it and
    // it says 7. The signature comes after it and is not counted.
    l << QStringLiteral("|9999|%1|").arg(l.size() + 1);
    if (assinado)
        l << QStringLiteral("SBRCAAAA0001ASSINATURA");
    QFile f(caminho);
    // A file that cannot be created gives an empty path and no assertion here.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // join() puts line breaks only between the lines, so the last one gets its own. The file is
    // opened without the Text flag, which keeps the \r\n as written on every platform. It is
    // closed when f goes out of scope, so the caller receives the path of a complete file.
    f.write(l.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    return caminho;
}

// The order counts: the expected findings number 1.01 as 2 and 1.02 as 3, their positions here,
// and a row that none of these three covers gets 4. An account inserted in this list moves those
// numbers.
const QStringList kContasTelaI155{QStringLiteral("1;;S;ATIVO"), QStringLiteral("1.01;1;A;CAIXA"),
                                  QStringLiteral("1.02;1;A;BANCO")};

// The comparing tests write both deliveries with anterior() and atual(), open the screen with
// abre() and hand the paths to compara(), which returns the result screen or null after a refusal.
// The files keep the same two names unless another is given, so a second pair written in the same
// test overwrites the first.
class ComparativoSaldosI155Test : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        TfrStatusProcesso::SetVisivel(false);
        auto &reg = ClassRegistry::instance();
        // The answer for the first class stands for both screens. It is kept in m_registrou so
        // that TearDown takes away only what this fixture registered and leaves alone classes that
        // were already there.
        m_registrou = !reg.isRegistered(QStringLiteral("TfrComparativoSaldosI155"));
        if (m_registrou) {
            uComparativoSaldosI155_Initialization();
            uConsultaComparativoSaldosI155_Initialization();
        }
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, and before the base fixture goes.
        if (m_registrou) {
            uConsultaComparativoSaldosI155_Finalization();
            uComparativoSaldosI155_Finalization();
        }
        ServicosTest::TearDown();
    }

    // The previous year's closing balances (fields 8 and 9 of each I155).
    QString anterior(const QStringList &saldos, bool assinado = true, const QString &fim = QStringLiteral("31122022"),
                     const QString &nome = QStringLiteral("ant.txt"))
    {
        QStringList linhas;
        for (const QString &s : saldos) {
            const QStringList p = s.split(QLatin1Char(';')); // code;cc;amount;D/C
            // Only the closing fields carry the amount: "1.01;;100,00;D" becomes
            // |I155|1.01||0,00|D|0,00|0,00|100,00|D|. With the opening balance left at zero, a
            // comparison that read the wrong side of this line would find 0,00 and fail the tests.
            linhas << QStringLiteral("|I155|%1|%2|0,00|D|0,00|0,00|%3|%4|").arg(p.at(0), p.at(1), p.at(2), p.at(3));
        }
        // The CNPJ and the first day are fixed here. A test that needs files of different owners
        // or a gap between the periods changes the current file instead.
        return escreveEcdTelaI155(dir.filePath(nome), QStringLiteral("01012022"), fim, QStringLiteral("11222333000181"),
                                  kContasTelaI155, linhas, assinado);
    }
    // The current year's opening balances (fields 4 and 5).
    QString atual(const QStringList &saldos, const QString &inicio = QStringLiteral("01012023"),
                  const QString &cnpj = QStringLiteral("11222333000181"), const QString &nome = QStringLiteral("atu.txt"))
    {
        QStringList linhas;
        for (const QString &s : saldos) {
            const QStringList p = s.split(QLatin1Char(';'));
            // The mirror image of the previous file: "1.01;;90,00;D" becomes
            // |I155|1.01||90,00|D|0,00|0,00|0,00|D|, with the closing side at zero.
            linhas << QStringLiteral("|I155|%1|%2|%3|%4|0,00|0,00|0,00|D|").arg(p.at(0), p.at(1), p.at(2), p.at(3));
        }
        // Always signed, since the last argument keeps its default; only the previous file can be
        // written without a signature.
        return escreveEcdTelaI155(dir.filePath(nome), inicio, QStringLiteral("31122023"), cnpj, kContasTelaI155, linhas);
    }

    TfrComparativoSaldosI155 *abre(ScreenDriver &d)
    {
        return d.open<TfrComparativoSaldosI155>(QStringLiteral("TfrComparativoSaldosI155"));
    }
    // Both files typed, the process confirmed; the result screen, when it opened.
    TfrConsultaComparativoSaldosI155 *compara(ScreenDriver &d, TfrComparativoSaldosI155 *tela, const QString &ant,
                                              const QString &atu, bool pergunta = true)
    {
        tela->edARQUIVOANTERIOR->setText(ant);
        tela->edARQUIVOATUAL->setText(atu);
        // The answer is prepared before the click because the question comes up while spOK is
        // still being handled. A run that stops before the question, as with a missing file,
        // passes false.
        if (pergunta)
            d.answer(mrYes);
        d.click(QStringLiteral("spOK"));
        // The result screen is looked up as a child of the comparison screen, so null means it did
        // not open. Being a child, it is also destroyed together with tela.
        return tela->findChild<TfrConsultaComparativoSaldosI155 *>();
    }
    // The messages after the confirmation question.
    static QStringList avisos(ScreenDriver &d)
    {
        // Meant for runs in which the question was asked: the first message is dropped unread, so
        // after a run without the question this would lose a real one. The check for an empty list
        // is needed because removeFirst() must not be called on one.
        QStringList m = d.takeMessages();
        if (!m.isEmpty())
            m.removeFirst();
        return m;
    }

    // Each test gets a new fixture object and with it an empty folder of its own, which is deleted
    // with its files when the fixture is destroyed.
    QTemporaryDir dir;

private:
    bool m_registrou = false;
};

TEST_P(ComparativoSaldosI155Test, FindingsOfTheComparisonAsTheResultScreenListsThem)
{
    // Builds the start that the findings share: conta(2, "1.01", "CAIXA") gives "A conta contábil
    // 2 - 1.01 - CAIXA", and the cases append the rest.
    const auto conta = [](int codigo, const char *cod, const char *nome) {
        return QStringLiteral("A conta contábil %1 - %2 - %3").arg(codigo).arg(QString::fromLatin1(cod), QString::fromLatin1(nome));
    };
    // Two boundaries are easy to miss. 100,00 D against 100,00 C is a finding although the amounts
    // agree, while 0,00 D against 0,00 C is none. Both 1.09, which no I050 line declares and which
    // therefore has an empty name, and the row of CC1 are numbered 4, the next number after the
    // three accounts.
    const struct {
        const char *caso;
        QStringList ant, atu;
        QStringList achados; // empty: the "no difference" information
    } casos[] = {
        {"equal balances and indicators",
         {QStringLiteral("1.01;;100,00;D")}, {QStringLiteral("1.01;;100,00;D")}, {}},
        {"the balance changed",
         {QStringLiteral("1.01;;100,00;D")}, {QStringLiteral("1.01;;90,00;D")},
         {conta(2, "1.01", "CAIXA") + kDiferencaSaldoI155}},
        {"only in the previous file",
         {QStringLiteral("1.02;;100,00;D")}, {},
         {conta(3, "1.02", "BANCO") + kDiferencaSaldoI155}},
        {"an account the current file names otherwise",
         {QStringLiteral("1.09;;100,00;D")}, {},
         {QStringLiteral("A conta contábil 4 - 1.09 -  apresenta diferença de Classificação entre ") + kFimAchadoI155}},
        {"equal amounts on opposite sides",
         {QStringLiteral("1.01;;100,00;D")}, {QStringLiteral("1.01;;100,00;C")},
         {conta(2, "1.01", "CAIXA") + QStringLiteral(" apresenta divergência entre Débito e Crédito ")
          + QStringLiteral("nos saldos anterior e atual. Dê um duplo clique para ajustar e prosseguir.")}},
        {"opposite sides with one balance zero",
         {QStringLiteral("1.01;;0,00;D")}, {QStringLiteral("1.01;;0,00;C")}, {}},
        {"a cost centre only in the current file",
         {QStringLiteral("1.01;;100,00;D")}, {QStringLiteral("1.01;;100,00;D"), QStringLiteral("1.01;CC1;50,00;D")},
         {conta(4, "1.01", "CAIXA") + QStringLiteral(" apresenta diferença de Centro de Custo entre ") + kFimAchadoI155}},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // A new driver and a new screen for each case, so that neither messages nor rows of the
        // case before can satisfy the checks. The two files are simply overwritten.
        ScreenDriver d;
        auto *tela = abre(d);
        auto *resultado = compara(d, tela, anterior(k.ant), atual(k.atu));
        ASSERT_NE(resultado, nullptr) << d.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(resultado->Inconsistencias(), k.achados);
        const QStringList m = avisos(d);
        if (k.achados.isEmpty()) {
            EXPECT_EQ(m, QStringList{kSemDiferencasI155});
        } else {
            // Counting is enough here, as the wording of the findings was already compared above
            // through Inconsistencias().
            EXPECT_EQ(m.size(), 1) << "the inconsistency list, shown once";
        }
    }
}

TEST_P(ComparativoSaldosI155Test, FilesThatDoNotBelongTogetherAreRefusedBeforeAnythingIsRead)
{
    const QStringList saldo{QStringLiteral("1.01;;100,00;D")};
    // The third case breaks two rules at once, another CNPJ and a gap from 31122022 to 02012023,
    // and expects a single message. That fixes the order of the two checks: swapping them in the
    // screen would fail it.
    const struct {
        const char *caso;
        bool assinado;
        QString inicioAtual, cnpjAtual, mensagem;
    } casos[] = {
        {"the previous file is not signed", false, QStringLiteral("01012023"), QStringLiteral("11222333000181"),
         QStringLiteral("O arquivo da ECD anterior não possui assinatura válida. Verifique para prosseguir!")},
        {"a day missing between the periods", true, QStringLiteral("02012023"), QStringLiteral("11222333000181"),
         QStringLiteral("As datas dos arquivos não são contínuas. Verifique os arquivos para prosseguir.")},
        {"another CNPJ is refused before the dates", true, QStringLiteral("02012023"), QStringLiteral("99888777000166"),
         QStringLiteral("Os CNPJs dos arquivos são diferentes. Verifique os arquivos para prosseguir.")},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        ScreenDriver d;
        auto *tela = abre(d);
        EXPECT_EQ(compara(d, tela, anterior(saldo, k.assinado), atual(saldo, k.inicioAtual, k.cnpjAtual)), nullptr);
        EXPECT_EQ(avisos(d), QStringList{k.mensagem});
        EXPECT_EQ(tela->DataSetComparativo().count(), 0) << "nothing was read";
        // After the signature is refused, the cursor has to stand in the field that needs another
        // file.
        if (!k.assinado) {
            EXPECT_EQ(d.focusedName(), QStringLiteral("edARQUIVOANTERIOR"));
        }
    }
    // A file that is not there is named before any of this.
    ScreenDriver d;
    auto *tela = abre(d);
    // The missing file is reported before the confirmation question, so no answer is prepared, and
    // the messages are read with takeMessages() because avisos() would throw away the only one.
    EXPECT_EQ(compara(d, tela, dir.filePath(QStringLiteral("nenhum.txt")), atual(saldo), false), nullptr);
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("O arquivo \"%1\" não existe.").arg(dir.filePath(QStringLiteral("nenhum.txt")))});
}

TEST_P(ComparativoSaldosI155Test, TheExportFixesTheCurrentFileOtherOpenersLeaveItToTheUser)
{
    ScreenDriver d;
    QWidget exportacao;
    // The object name of the opener decides whether the current file is fixed. Both halves of the
    // test pass the same list, and only this name differs.
    exportacao.setObjectName(QStringLiteral("frExportacaoSpedZorv"));
    TListaObj lista;
    lista.AddNew<TString_QZM>(QStringLiteral("C:\\ECD\\"));
    lista.AddNew<TString_QZM>(QStringLiteral("31/12/2023"));
    lista.AddNew<TString_QZM>(QStringLiteral("15"));
    auto *tela = qobject_cast<TfrComparativoSaldosI155 *>(
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrComparativoSaldosI155"), &exportacao, lista));
    ASSERT_NE(tela, nullptr);
    // The path is put together from the three strings: the folder as it is, 15 padded to six
    // digits as 000015, and the year and month of 31/12/2023 as 2023_12.
    EXPECT_EQ(tela->edARQUIVOATUAL->text(), QStringLiteral("C:\\ECD\\ECD000015_G_2023_12.txt"));
    EXPECT_FALSE(tela->edARQUIVOATUAL->isEnabled());
    EXPECT_FALSE(tela->lbARQUIVOATUAL->isEnabled());
    EXPECT_TRUE(tela->edARQUIVOANTERIOR->text().isEmpty());
    EXPECT_TRUE(tela->edARQUIVOANTERIOR->isEnabled());
    delete tela;

    // The checklist (or anyone else) hands nothing over and nothing is fixed.
    QWidget outro;
    outro.setObjectName(QStringLiteral("frCheckListECD"));
    tela = qobject_cast<TfrComparativoSaldosI155 *>(
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrComparativoSaldosI155"), &outro, lista));
    ASSERT_NE(tela, nullptr);
    EXPECT_TRUE(tela->edARQUIVOATUAL->text().isEmpty());
    EXPECT_TRUE(tela->edARQUIVOATUAL->isEnabled());
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Comparativo de saldos I155"));
    // isVisibleTo() asks whether the button itself was hidden. isVisible() would also be false
    // just because the screen around it is not shown.
    EXPECT_FALSE(tela->spConsulta->isVisibleTo(tela));
    delete tela;
}

TEST_P(ComparativoSaldosI155Test, TheGridShowsBothFilesSideBySideAndPaintsWhatDiffers)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // The figures add up: 1.000,00 and 100,00 make the 1.100,00 of account 1, and 1.150,50 and
    // 100,00 make its 1.250,50. A change in 1.01 alone therefore gives two differing rows, each by
    // 150,50, and 1.02 agrees.
    auto *r = compara(d, tela,
                      anterior({QStringLiteral("1;;1100,00;D"), QStringLiteral("1.01;;1000,00;D"),
                                QStringLiteral("1.02;;100,00;D")}),
                      atual({QStringLiteral("1;;1250,50;D"), QStringLiteral("1.01;;1150,50;D"),
                             QStringLiteral("1.02;;100,00;D")}));
    ASSERT_NE(r, nullptr);
    d.takeMessages();
    TDBGrid_Padrao_QZM *g = r->grGrid;
    QStringList titulos;
    for (int i = 0; i < g->ColunaCount(); ++i)
        titulos << g->Coluna(i).Caption;
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Classificação ECD anterior"),
                                    QStringLiteral("Centro de custo ECD anterior"), QStringLiteral("Grupo ECD anterior"),
                                    QStringLiteral("Tipo ECD anterior"), QStringLiteral("Nome ECD anterior"),
                                    QStringLiteral("Classificação ECD atual"), QStringLiteral("Centro de custo ECD atual"),
                                    QStringLiteral("Grupo ECD atual"), QStringLiteral("Tipo ECD atual"),
                                    QStringLiteral("Nome ECD atual"), QStringLiteral("Saldo da conta ECD anterior"),
                                    QStringLiteral("D/C"), QStringLiteral("Saldo da conta ECD atual"), QStringLiteral("D/C"),
                                    QStringLiteral("Diferença")}));
    ASSERT_EQ(g->model()->rowCount(), 3);
    // Cells are found by field name because the title D/C appears twice in the grid.
    const auto texto = [&](int linha, const char *campo) {
        return g->TextoCelula(linha, g->GetColunaPorNome(QString::fromLatin1(campo)));
    };
    // TextoCelula() sets the colours on the canvas it is given while it produces the text. A new
    // canvas for each call keeps the colour of one row from being taken for that of the next.
    const auto cor = [&](int linha) {
        TCanvasGrid canvas;
        g->TextoCelula(linha, g->GetColunaPorNome(QStringLiteral("BDNOME_ANT")), &canvas);
        return canvas.FontColor;
    };
    // "1" (synthetic, differs), "1.01" (differs), "1.02" (agrees), in account order.
    EXPECT_EQ(texto(0, "BDCLASSIFICACAO_ANT"), QStringLiteral("1"));
    // The file marks the synthetic account with S; the grid shows it as T.
    EXPECT_EQ(texto(0, "BDTIPO_ANT"), QStringLiteral("T"));
    EXPECT_EQ(texto(1, "BDNOME_ATU"), QStringLiteral("CAIXA"));
    EXPECT_EQ(texto(1, "BDSALDO_ANT"), QStringLiteral("1.000,00"));
    EXPECT_EQ(texto(1, "BDSALDO_ATU"), QStringLiteral("1.150,50"));
    EXPECT_EQ(texto(1, "BDDIFERENCA"), QStringLiteral("150,50"));
    EXPECT_EQ(texto(2, "BDDIFERENCA"), QStringLiteral("0,00"));
    EXPECT_EQ(cor(0), QColor(Qt::red)) << "red over blue";
    EXPECT_EQ(cor(1), QColor(Qt::red));
    EXPECT_NE(cor(2), QColor(Qt::red));
    EXPECT_NE(cor(2), QColor(Qt::blue));

    // A double click on the second finding goes to its row.
    ASSERT_EQ(r->Inconsistencias().size(), 2);
    // Puts the cursor on the first row, so that arriving at 1.01 can only come from the next call.
    // Findings are counted from zero: item 1 is the second one.
    r->GetDAOFactory()->First();
    r->InconsistenciaExecuteItem(1);
    EXPECT_EQ(r->GetDAOFactory()->FN("BDCLASSIFICACAO_ANT").AsString(), QStringLiteral("1.01"));

    // The filter menu: accounts without a balance are none of them.
    r->SemSaldo->trigger();
    EXPECT_EQ(g->model()->rowCount(), 0);
    // Triggered while SemSaldo is still the active filter. All three rows coming back shows that
    // one filter replaces the other instead of being added to it.
    r->ComSaldo->trigger();
    EXPECT_EQ(g->model()->rowCount(), 3);
    r->ComSaldo->trigger(); // a second click takes the filter away
    EXPECT_FALSE(r->ComSaldo->isChecked());
    EXPECT_EQ(g->model()->rowCount(), 3);

    r->resize(1900, 300);
    d.screenshot(QStringLiteral("comparativo_saldos_i155"), r);
}

TEST_P(ComparativoSaldosI155Test, TwoComparisonsAtOnceKeepTheirOwnRows)
{
    ScreenDriver d1;
    auto *um = abre(d1);
    auto *r1 = compara(d1, um, anterior({QStringLiteral("1.01;;100,00;D")}), atual({QStringLiteral("1.01;;100,00;D")}));
    ASSERT_NE(r1, nullptr);
    ScreenDriver d2;
    auto *dois = abre(d2);
    // The second pair gets file names of its own, so the files of the first comparison stay as
    // they were while both screens are open.
    auto *r2 = compara(d2, dois, anterior({QStringLiteral("1.02;;70,00;D")}, true, QStringLiteral("31122022"), QStringLiteral("a2.txt")),
                       atual({QStringLiteral("1.02;;75,00;D")}, QStringLiteral("01012023"), QStringLiteral("11222333000181"),
                             QStringLiteral("b2.txt")));
    ASSERT_NE(r2, nullptr);
    // The rows of both comparisons live in one table and are told apart by the session, so equal
    // sessions would make the counts below meaningless.
    ASSERT_NE(um->Sessao(), dois->Sessao());
    // Each result lists the three accounts of its own files.
    ASSERT_EQ(r1->Linhas().size(), 3);
    ASSERT_EQ(r2->Linhas().size(), 3);
    // Rows follow the account order: 0 is "1", 1 is 1.01 and 2 is 1.02. The first pair has a
    // balance only on row 1 and the second only on row 2, where 75,00 against 70,00 leaves 5.
    EXPECT_EQ(r1->Linhas().at(1).BDSALDO_ANT, Currency(100));
    EXPECT_TRUE(r1->Linhas().at(2).BDSALDO_ANT.isZero());
    EXPECT_TRUE(r1->Inconsistencias().isEmpty());
    EXPECT_EQ(r2->Linhas().at(2).BDCLASSIFICACAO_ANT, QStringLiteral("1.02"));
    EXPECT_EQ(r2->Linhas().at(2).BDDIFERENCA, Currency(5));
    EXPECT_TRUE(r2->Linhas().at(1).BDSALDO_ANT.isZero());
    const auto linhasDaSessao = [&](const QString &s) {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TMP_ZORV_TCOMPARATIVO_I155 WHERE BDSESSAO = ?"), {s})
            .toInt();
    };
    // Closing the first comparison takes only its rows away.
    const QString s1 = um->Sessao(), s2 = dois->Sessao();
    delete um;
    EXPECT_EQ(linhasDaSessao(s1), 0);
    EXPECT_EQ(linhasDaSessao(s2), 3);
    d2.takeMessages();
    d1.takeMessages();
}

// TEST_P only declares parameterised tests; without an instantiation such as this one none of the
// tests above would run.
ZORV_ON_EACH_BACKEND(ComparativoSaldosI155Test);

} // namespace
} // namespace zorv::test
