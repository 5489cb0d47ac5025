// Opening the entry screen: the parameter arrays of each kind of opener,
// the key field and the grid of the last entries, loading an entry and the
// state the screen shows for generated, cost-centre and inter-company
// entries.

#include "tests/entries/LancamentoFixture.h"

#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>

namespace zorv::test {

// Openers the screen recognises by their class name.
class TfrExportacaoEsfinge : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// The empty body is enough because Q_OBJECT gives the class its own name in Qt's meta-object.
// Without the macro the meta-object would report QWidget, and the screen could not tell this owner
// from a plain widget.
class TfrExportacaoLCDProdutorRural : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// The ledger screens hand over their grouped manager on the chosen line.
class TConsultaGrupoDAO : public TDAOFactory {
    Q_OBJECT
public:
    // Takes only an owner, because the test sets the query afterwards through CommandText.
    explicit TConsultaGrupoDAO(QObject *owner = nullptr) : TDAOFactory(owner, QString(), QString(), QString()) {}
};

// Stands in for the entry query: records what the entry screen handed it.
class TfrConsultaLancamentoFake : public TfrSimples_QZM {
    Q_OBJECT
public:
    using TfrSimples_QZM::TfrSimples_QZM;
    // The base class handles the list first, then the call is recorded in function-level statics.
    // Those outlive the widget, so a test can inspect the hand-over without holding a pointer to
    // the screen that was opened.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        ultima() = lista;
        dono() = parent();
        aberta() = this;
    }
    // The QPointer turns null when the widget is destroyed, by the test or by its parent. Deleting
    // through it is therefore harmless even if no query is open.
    static QPointer<TfrConsultaLancamentoFake> &aberta()
    {
        static QPointer<TfrConsultaLancamentoFake> p;
        return p;
    }
    // Keeps its contents from one opening to the next and from one test run to the next. A test
    // that wants to prove nothing was opened must assign an empty list first, as the F3 and F5
    // test does.
    static TListaObj &ultima()
    {
        static TListaObj l;
        return l;
    }
    // Returned by reference to the pointer so that SetListaObj can assign it. It is a plain
    // pointer that does not follow the owner's lifetime, so compare it only while the entry screen
    // is still open.
    static QObject *&dono()
    {
        static QObject *o = nullptr;
        return o;
    }
};

namespace {

class LancamentoAberturaTest : public LancamentoFixture {
protected:
    // Opens the screen with an owner of its own (the openers that are
    // recognised by their owner).
    TfrLancamento *abreCom(ScreenDriver &d, QWidget *dono, const TListaObj &params)
    {
        // The screen becomes a child of dono. The callers declare the owner before the driver, so
        // the driver is destroyed first, while the screen's parent is still alive.
        return d.exibe(new TfrLancamento(dono), params);
    }
    int contaLinhas(const QString &tabela)
    {
        // The table name is spliced into the text because SQL cannot bind an identifier as a
        // parameter. Pass only literal table names here.
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toInt();
    }
};

TEST_P(LancamentoAberturaTest, TelaVaziaProntaParaDigitar)
{
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Lançamentos contábeis"));
    EXPECT_TRUE(t->edCHAVE->text().isEmpty());
    // An empty key counts as a new record. Later tests rely on the opposite answer, IsNovo() being
    // false, as their proof that an entry was really loaded.
    EXPECT_TRUE(t->FieldsContainer->IsNovo());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODEMP"));
    // Participants, cost centres, branch and note wait for their accounts.
    for (QWidget *w : {static_cast<QWidget *>(t->edCODTERCEIROD), static_cast<QWidget *>(t->edCODTERCEIROC),
                       static_cast<QWidget *>(t->edCCD), static_cast<QWidget *>(t->edCCC),
                       static_cast<QWidget *>(t->edTransacao), static_cast<QWidget *>(t->edDESCRICAO),
                       static_cast<QWidget *>(t->cbTipoLancFilial)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The first tools carry a picture beside their caption.
    for (QToolButton *b : {t->spConsultaDiferenca, t->spContraPartidaFlutuante, t->spCC100, t->spPlaLanc,
                           t->spLanIncorporadoras, t->spRAS}) {
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << b->objectName().toStdString();
    }
    // Tidy at 1024x700: everything fits without clipping.
    EXPECT_LE(t->minimumSizeHint().width(), 1024);
    EXPECT_LE(t->minimumSizeHint().height(), 700);
    // Without a company the grid of the last entries is not queried.
    EXPECT_FALSE(t->FDAOConsultaLanc->Active());
    d.screenshot(QStringLiteral("lancamento_vazio"));
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(LancamentoAberturaTest, DadosLancamentoAbreOLancamentoParaEditar)
{
    const qint64 chave = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("1.250,00"),
                               QStringLiteral("Venda à vista NF 123"), 1);
    ScreenDriver d;
    TListaObj p;
    p.AddOwned(new TDadosLancamento(kEmpresa, int(chave)));
    TfrLancamento *t = abre(d, p);
    EXPECT_EQ(t->edCODEMP->ValorInteger(), kEmpresa);
    EXPECT_EQ(t->edCHAVE->ValorInteger(), chave);
    EXPECT_FALSE(t->FieldsContainer->IsNovo());
    EXPECT_EQ(t->edDebito->ValorInteger(), kCaixa);
    EXPECT_EQ(t->edCredito->ValorInteger(), kReceita);
    EXPECT_EQ(t->pnDebito->text(), QStringLiteral("Caixa Geral"));
    EXPECT_EQ(t->pnHist->text(), QStringLiteral("Pagamento de fornecedor"));
    // The entry was written as 1.250,00, where the dot groups thousands and the comma marks the
    // decimals. Comparing Currency values keeps the display format out of the check.
    EXPECT_EQ(t->edVALOR->GetValor(), Currency::parse(QStringLiteral("1250")));
    EXPECT_EQ(t->edCOMPL->toPlainText(), QStringLiteral("Venda à vista NF 123"));
    // Opened to edit that entry: no new record after saving, no key search.
    EXPECT_FALSE(t->spNovoCodigo->isChecked());
    EXPECT_EQ(t->edCHAVE->TipoCodigo(), tcNenhum);
    EXPECT_TRUE(t->FLancamentoDAO->GetSearch().isEmpty());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCHAVE"));
    EXPECT_TRUE(t->spOK->isEnabled());
    d.screenshot(QStringLiteral("lancamento_carregado"));
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(LancamentoAberturaTest, GerenciadorDeLancamentosPosicionado)
{
    lanca(QDate(2024, 3, 1), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("a"));
    const qint64 chave = lanca(QDate(2024, 3, 2), kBanco, kReceita, QStringLiteral("20,00"), QStringLiteral("b"));
    TLancamentoMGR m(nullptr);
    m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? ORDER BY BDCHAVE"), eaNone, false,
                  {kEmpresa});
    // The manager holds both entries, ordered by key, and stands on the second. A screen that took
    // the first row instead of the current one would show the key of entry "a" and kCaixa on the
    // debit side.
    m.Last();
    ScreenDriver d;
    TListaObj p;
    // The manager lives on the stack, so it goes in by AddRef and not by AddOwned as the boxed
    // parameters do. Declared before the driver, it also outlives the screen that reads it.
    p.AddRef(&m);
    TfrLancamento *t = abre(d, p);
    EXPECT_EQ(t->edCHAVE->ValorInteger(), chave);
    EXPECT_EQ(t->edDebito->ValorInteger(), kBanco);
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCHAVE"));
}

TEST_P(LancamentoAberturaTest, GrupoDoRazaoAbreALinhaEscolhida)
{
    const qint64 chave = lanca(QDate(2024, 3, 2), kBanco, kReceita, QStringLiteral("20,00"), QStringLiteral("b"));
    TConsultaGrupoDAO grupo;
    // One literal row is enough, for example SELECT 1 AS BDEMPRESA, 7 AS BDCHAVE for key 7. The
    // company comes under BDEMPRESA here, not under BDCODEMP as in the entry table, so the screen
    // has to accept that column name.
    grupo.CommandText(QStringLiteral("SELECT 1 AS BDEMPRESA, %1 AS BDCHAVE").arg(chave));
    ScreenDriver d;
    TListaObj p;
    p.AddRef(&grupo);
    TfrLancamento *t = abre(d, p);
    EXPECT_EQ(t->edCODEMP->ValorInteger(), kEmpresa);
    EXPECT_EQ(t->edCHAVE->ValorInteger(), chave);
    EXPECT_EQ(t->edDebito->ValorInteger(), kBanco);
}

TEST_P(LancamentoAberturaTest, ExportacoesAbremComOPeriodoAberto)
{
    const qint64 chave = lanca(QDate(2024, 3, 2), kBanco, kReceita, QStringLiteral("20,00"), QStringLiteral("b"));
    {
        // Boxed company and key.
        TfrExportacaoEsfinge dono;
        ScreenDriver d;
        TListaObj p;
        p.AddOwned(new TInteger_Padrao_QZM(kEmpresa)).AddOwned(new TInteger_Padrao_QZM(chave));
        TfrLancamento *t = abreCom(d, &dono, p);
        EXPECT_EQ(t->edCHAVE->ValorInteger(), chave);
        EXPECT_EQ(t->edDebito->ValorInteger(), kBanco);
        // The entry is dated March 2024, yet the month and year stay at zero. Loading through an
        // exporter must not narrow the period to the entry's own month, as it does when a filled
        // period meets a loaded entry.
        EXPECT_EQ(t->dtMes->text(), QStringLiteral("00"));
        EXPECT_EQ(t->dtAno->text(), QStringLiteral("0000"));
    }
    {
        // A string list: line 0 the company, line 1 the key; a line that is
        // not a number is left out.
        TfrExportacaoLCDProdutorRural dono;
        ScreenDriver d;
        TListaObj p;
        p.AddOwned(new TStringList_QZM({QString::number(kEmpresa), QStringLiteral("x")}));
        TfrLancamento *t = abreCom(d, &dono, p);
        // The two lines are judged separately: the unusable key does not stop the company from
        // being set, and no message is expected from the test for it.
        EXPECT_EQ(t->edCODEMP->ValorInteger(), kEmpresa);
        EXPECT_TRUE(t->edCHAVE->text().isEmpty());
        EXPECT_EQ(t->dtAno->text(), QStringLiteral("0000"));
    }
}

TEST_P(LancamentoAberturaTest, AuditorAbreEPosicionaNoCampo)
{
    const qint64 chave = lanca(QDate(2024, 3, 2), kBanco, kReceita, QStringLiteral("20,00"), QStringLiteral("b"));
    // One row per form of the auditor's parameters: chaveCad is company and key joined by a dot,
    // campo names the component to focus, carrega tells whether an entry is loaded, and foco is
    // where the focus really ends.
    struct Caso {
        QString chaveCad;
        QString campo;
        bool carrega;
        QString foco;
    };
    const Caso casos[] = {
        {QStringLiteral("1.%1").arg(chave), QStringLiteral("edVALOR"), true, QStringLiteral("edVALOR")},
        // A component that is disabled does not get the focus.
        {QStringLiteral("1.%1").arg(chave), QStringLiteral("edCCD"), true, QStringLiteral("edCHAVE")},
        // Without "." only the company is set.
        {QStringLiteral("1"), QStringLiteral("edVALOR"), false, QStringLiteral("edVALOR")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chaveCad.toStdString() + " " + c.campo.toStdString());
        QWidget dono;
        // This opener is recognised by its object name, not by its class as the exporters are, so
        // a plain QWidget can play the part.
        dono.setObjectName(QStringLiteral("frConsultaInconformidadesAuditorContabil"));
        ScreenDriver d;
        TListaObj p;
        p.AddOwned(new TString_Padrao_QZM(c.chaveCad)).AddOwned(new TString_Padrao_QZM(c.campo));
        TfrLancamento *t = abreCom(d, &dono, p);
        EXPECT_EQ(t->edCODEMP->ValorInteger(), kEmpresa);
        EXPECT_EQ(t->dtMes->text(), QStringLiteral("00"));
        EXPECT_EQ(t->dtAno->text(), QStringLiteral("0000"));
        EXPECT_EQ(!t->FieldsContainer->IsNovo(), c.carrega);
        // ValorInteger reads a field without a key as 0, which is what the row carrying only the
        // company expects.
        EXPECT_EQ(t->edCHAVE->ValorInteger(), c.carrega ? chave : 0);
        EXPECT_EQ(d.focusedName(), c.foco);
        EXPECT_TRUE(d.messages().isEmpty());
    }
}

TEST_P(LancamentoAberturaTest, AuditorComChaveQueNaoENumeroAvisa)
{
    QWidget dono;
    dono.setObjectName(QStringLiteral("frConsultaInconformidadesAuditorContabil"));
    ScreenDriver d;
    TListaObj p;
    // The dot is there, so the text does split into company and key, but "x7" is not a number.
    // Unlike the exporter's string list, which drops a bad line quietly, this path warns and
    // quotes the whole text as received.
    p.AddOwned(new TString_Padrao_QZM(QStringLiteral("1.x7"))).AddOwned(new TString_Padrao_QZM(QStringLiteral("edVALOR")));
    TfrLancamento *t = abreCom(d, &dono, p);
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("A chave do lançamento informada pelo auditor (1.x7) não é válida.")});
    EXPECT_TRUE(t->FieldsContainer->IsNovo());
    EXPECT_TRUE(t->edCHAVE->text().isEmpty());
}

TEST_P(LancamentoAberturaTest, ListaVaziaDeixaATelaVazia)
{
    lanca(QDate(2024, 3, 2), kBanco, kReceita, QStringLiteral("20,00"), QStringLiteral("b"));
    ScreenDriver d;
    TfrLancamento *t = abre(d, TListaObj());
    EXPECT_TRUE(t->edCODEMP->text().isEmpty());
    EXPECT_TRUE(t->edCHAVE->text().isEmpty());
    // Six entries are the fixed part of the list when no participant is filled in. Participant
    // fields are appended after them, which gives the counts of 7 and 8 in
    // ListaDeParametrosDasSubtelas.
    EXPECT_EQ(t->FListaObj.Count(), 6);
}

TEST_P(LancamentoAberturaTest, ChaveDigitadaCarregaOLancamento)
{
    const qint64 chave = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("80,00"), QStringLiteral("x"));
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    digitaChave(d, kEmpresa, chave);
    EXPECT_FALSE(t->FieldsContainer->IsNovo());
    EXPECT_EQ(t->edDebito->ValorInteger(), kCaixa);
    EXPECT_EQ(t->dtDATA->GetData(), QDate(2024, 3, 5));
    // An editable entry: the user goes on typing past the key.
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtDATA"));
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(LancamentoAberturaTest, ChaveInexistentePerguntaSeGeraNovo)
{
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    // No: back on the key, nothing started.
    d.answer(mrNo);
    // The question comes up while the key field is being left, inside this call, so the answer has
    // to be queued beforehand.
    digitaChave(d, kEmpresa, 999);
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Chave de lançamento não encontrada, deseja gerar um registro novo?")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCHAVE"));
    EXPECT_EQ(t->edCHAVE->text(), QStringLiteral("999"));
    EXPECT_FALSE(t->FLancamentoDAO->UpdatesPending());
    // Yes: the key is cleared; posting will take a new one.
    d.answer(mrYes);
    d.type(QStringLiteral("edCHAVE"), QStringLiteral("998"));
    d.tab();
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_TRUE(t->edCHAVE->text().isEmpty());
    EXPECT_TRUE(t->FieldsContainer->IsNovo());
    // Accepting a new record only prepares the screen. Nothing reaches the table until the entry
    // is posted.
    EXPECT_EQ(contaLinhas(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
}

TEST_P(LancamentoAberturaTest, GradeMostraOsUltimosSeteLancamentosDoUsuario)
{
    QList<qint64> chaves;
    for (int i = 1; i <= 9; ++i)
        chaves << lanca(QDate(2024, 3, i), kCaixa, kReceita, QStringLiteral("%1,00").arg(i), QStringLiteral("v%1").arg(i));
    // Another user's entry and a generated entry stay out of the grid.
    const qint64 outro = lanca(QDate(2024, 3, 10), kCaixa, kReceita, QStringLiteral("5,00"));
    // This entry and the generated one after it are both dated and created later than the nine. If
    // the grid's filter let either through, it would show up at the top and push out one of the
    // expected seven.
    altera(outro, QStringLiteral("BDCODUSU"), 99);
    lanca(QDate(2024, 3, 11), kCaixa, kReceita, QStringLiteral("6,00"), QString(), 0,
          TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    ASSERT_TRUE(t->FDAOConsultaLanc->Active());
    ASSERT_EQ(t->FDAOConsultaLanc->RecordCount(), 7);
    QList<qint64> vistos;
    for (t->FDAOConsultaLanc->First(); !t->FDAOConsultaLanc->EOF(); t->FDAOConsultaLanc->Next())
        vistos << t->FDAOConsultaLanc->FN(QStringLiteral("BDCHAVE")).AsInteger();
    // Newest first: the loop stored day i at index i - 1, so days 9 down to 3 are indexes 8 down
    // to 2. Days 1 and 2, at indexes 0 and 1, fall outside the limit of seven.
    EXPECT_EQ(vistos, (QList<qint64>{chaves[8], chaves[7], chaves[6], chaves[5], chaves[4], chaves[3], chaves[2]}));
    // An open transaction shows a cross, a closed one a tick.
    altera(chaves[8], QStringLiteral("BDTRANFECHADA"), QStringLiteral("true"));
    // The stored row changed after the grid's query was opened, so the query has to run again to
    // show it. Row 0 is then chaves[8], now closed, with image 1, and row 1 is chaves[7], still
    // open, with image 0.
    t->GetSelectConsultaLancamento();
    EXPECT_EQ(t->grLancamentos->ImagemCelula(0, 0), 1);
    EXPECT_EQ(t->grLancamentos->ImagemCelula(1, 0), 0);
}

TEST_P(LancamentoAberturaTest, EnterNaGradeCarregaOLancamentoDaLinha)
{
    const qint64 a = lanca(QDate(2024, 3, 1), kCaixa, kReceita, QStringLiteral("1,00"), QStringLiteral("a"));
    lanca(QDate(2024, 3, 2), kBanco, kReceita, QStringLiteral("2,00"), QStringLiteral("b"));
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    // The key press goes to the focused widget, and the entry loaded is the current record of the
    // grid's query. So the focus is set first, then the cursor is moved, and only then is Enter
    // sent.
    d.focus(QStringLiteral("grLancamentos"));
    t->FDAOConsultaLanc->Last();   // the older entry
    d.key(Qt::Key_Return);
    EXPECT_EQ(t->edCHAVE->ValorInteger(), a);
    EXPECT_FALSE(t->FieldsContainer->IsNovo());
    EXPECT_EQ(t->edDebito->ValorInteger(), kCaixa);
    // The new-record button is back as it was.
    EXPECT_TRUE(t->spNovoCodigo->isChecked());
}

TEST_P(LancamentoAberturaTest, LancamentoGeradoFicaSomenteLeitura)
{
    const int zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
    const QString nome = TTiposLancamentos::getNomeTipoLancamento(zeramento);
    const qint64 chave =
        lanca(QDate(2024, 3, 5), kReceita, kCapital, QStringLiteral("500,00"), QStringLiteral("z"), 0, zeramento);
    {
        ScreenDriver d;
        TListaObj p;
        p.AddOwned(new TDadosLancamento(kEmpresa, int(chave)));
        TfrLancamento *t = abre(d, p);
        EXPECT_EQ(t->lbTipoLan->text(), QStringLiteral("Este lançamento é do tipo '%1' e não pode ser alterado!").arg(nome));
        // No row in ZORV_BASE_LINK_CONT_ONLINE names a screen for this type yet, so the caption is
        // plain text. The second half of the test adds that row and expects the link.
        EXPECT_FALSE(t->FLinkTipoLan);
        EXPECT_FALSE(t->edDebito->isEnabled());
        EXPECT_FALSE(t->edVALOR->isEnabled());
        EXPECT_FALSE(t->spOK->isEnabled());
        EXPECT_FALSE(t->spExcluir->isEnabled());
        // Reading an entry never writes: its accounts are not added to the
        // company's accounts while it is loaded.
        EXPECT_EQ(contaLinhas(QStringLiteral("ZORV_CONTAS_EMPRESA")), 0);
        EXPECT_FALSE(t->FLancamentoDAO->UpdatesPending());
    }
    // With the screen that makes such entries known, the caption is a link.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_LINK_CONT_ONLINE (BDTIPOLAN, BDTELA) VALUES (?, ?)"),
              {zeramento, QStringLiteral("TfrZeramento")});
    // A fresh screen is needed, since the first one loaded the entry before the link row existed.
    ScreenDriver d;
    TListaObj p;
    p.AddOwned(new TDadosLancamento(kEmpresa, int(chave)));
    TfrLancamento *t = abre(d, p);
    EXPECT_EQ(t->lbTipoLan->text(), QStringLiteral("Este lançamento é do tipo '%1', clique aqui para alterar!").arg(nome));
    EXPECT_TRUE(t->FLinkTipoLan);
    EXPECT_EQ(t->FTelaDestino, QStringLiteral("TfrZeramento"));
    // The link only leads to the screen that makes such entries. It does not open this one for
    // editing.
    EXPECT_FALSE(t->ckLancaExtemporaneo->isEnabled());
    // A long caption never widens the screen.
    EXPECT_LE(t->minimumSizeHint().width(), 1024);
    d.screenshot(QStringLiteral("lancamento_gerado"));
}

TEST_P(LancamentoAberturaTest, TipoNaoEditavelVoltaParaAChave)
{
    const qint64 tipo3 = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("5,00"), QStringLiteral("t"), 0, 3);
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    digitaChave(d, kEmpresa, tipo3);
    EXPECT_FALSE(t->FieldsContainer->IsNovo());
    EXPECT_EQ(t->edDebito->ValorInteger(), kCaixa);
    // The entry is loaded, but the focus returns to the key instead of moving on to dtDATA, as it
    // does for the editable entry in ChaveDigitadaCarregaOLancamento.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCHAVE"));
}

TEST_P(LancamentoAberturaTest, CentroDeCustoDiretoPeloRateioGravado)
{
    // Builds the same 300,00 rent entry each time, so that the two cases differ only in the shares
    // stored with it.
    auto lancaComRateio = [&](std::vector<RateioCentroCusto> rateios) {
        Lancamento l;
        l.data = QDate(2024, 3, 5);
        l.debito = kAluguel;
        l.credito = kBanco;
        l.valor = Currency::parse(QStringLiteral("300,00"));
        l.complemento = QStringLiteral("aluguel");
        l.rateios = std::move(rateios);
        return lanca(l);
    };
    const Currency total = Currency::parse(QStringLiteral("300,00"));
    const Currency metade = Currency::parse(QStringLiteral("150,00"));
    // One debit share holds the full 300,00 at 100 % in cost centre 2, so the screen can show that
    // centre directly in edCCD with spCC100 checked.
    const qint64 um = lancaComRateio({RateioCentroCusto{0, 1, 2, total, 100}});
    // Two debit shares of 150,00 at 50 % each. No single centre stands for the side, so edCCD
    // stays empty, spCC100 is off and QtdRateios(0) counts 2.
    const qint64 dois = lancaComRateio({RateioCentroCusto{0, 1, 1, metade, 50}, RateioCentroCusto{0, 1, 2, metade, 50}});
    {
        ScreenDriver d;
        TListaObj p;
        p.AddOwned(new TDadosLancamento(kEmpresa, int(um)));
        TfrLancamento *t = abre(d, p);
        EXPECT_TRUE(t->spCC100->isChecked());
        EXPECT_EQ(t->edCCD->ValorInteger(), 2);
        EXPECT_EQ(t->pnCCD->text(), QStringLiteral("Comercial"));
        EXPECT_TRUE(t->edCCD->isEnabled());
    }
    ScreenDriver d;
    TListaObj p;
    p.AddOwned(new TDadosLancamento(kEmpresa, int(dois)));
    TfrLancamento *t = abre(d, p);
    EXPECT_FALSE(t->spCC100->isChecked());
    EXPECT_TRUE(t->edCCD->text().isEmpty());
    EXPECT_EQ(t->QtdRateios(0), 2);
}

TEST_P(LancamentoAberturaTest, ContrapartidaEntreEmpresasNomeiaAOutraPonta)
{
    const qint64 origem = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("70,00"), QStringLiteral("filial"));
    TZORV_EMPRESAS_TLANCARAMGR link(nullptr, QString(), QString());
    // Creates the counterpart in the branch and returns its key. The last argument is the side, 1
    // for credit, and comes back as FDebCreCP when the origin is loaded.
    const qint64 destino = link.SetLancamentoEntreEmpresas(kEmpresa, kFilial, origem, 1);
    ASSERT_GT(destino, 0);
    {
        ScreenDriver d;
        TListaObj p;
        p.AddOwned(new TDadosLancamento(kEmpresa, int(origem)));
        TfrLancamento *t = abre(d, p);
        EXPECT_EQ(t->lbTipoLan->text(),
                  QStringLiteral("Este lançamento possui uma contrapartida na empresa %1, chave %2.").arg(kFilial).arg(destino));
        EXPECT_EQ(t->FEmpresaCP, kFilial);
        EXPECT_EQ(t->FChaveCP, destino);
        // The side that lives in the branch is shown with the entry.
        EXPECT_EQ(t->edCredito->ValorInteger(), kReceita);
        EXPECT_EQ(t->FDebCreCP, 1);
    }
    // The counterpart in the branch names its origin and is read-only.
    ScreenDriver d;
    TListaObj p;
    p.AddOwned(new TDadosLancamento(kFilial, int(destino)));
    TfrLancamento *t = abre(d, p);
    EXPECT_EQ(t->lbTipoLan->text(), QStringLiteral("Este lançamento foi originado na empresa %1, chave %2 e não pode ser "
                                                   "alterado!")
                                        .arg(kEmpresa)
                                        .arg(origem));
    // The link reads the same way from both ends: the origin pointed to kFilial and destino, and
    // the counterpart points back to kEmpresa and origem.
    EXPECT_EQ(t->FEmpresaCP, kEmpresa);
    EXPECT_EQ(t->FChaveCP, origem);
    EXPECT_FALSE(t->spOK->isEnabled());
}

TEST_P(LancamentoAberturaTest, PeriodoDeReferenciaSegueALinhaCarregada)
{
    const qint64 chave = lanca(QDate(2024, 5, 17), kCaixa, kReceita, QStringLiteral("5,00"), QStringLiteral("r"));
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    // An open reference stays open.
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.fill(QStringLiteral("dtMes"), QString());
    d.fill(QStringLiteral("dtAno"), QStringLiteral("0"));
    digitaChave(d, kEmpresa, chave);
    EXPECT_EQ(t->dtMes->text(), QStringLiteral("00"));
    // The year keeps the single "0" that was typed and is not padded to "0000". Any zero therefore
    // has to count as open, not just the padded form.
    EXPECT_EQ(t->dtAno->text(), QStringLiteral("0"));
    // A filled one takes the entry's month and year.
    t->dtMes->setText(QStringLiteral("01"));
    t->dtAno->setText(QStringLiteral("2023"));
    // Reloads the current record without leaving the key field. The entry is dated 17 May 2024, so
    // 01 and 2023 must give way to 05 and 2024.
    t->FieldsContainer->LoadFields();
    EXPECT_EQ(t->dtMes->text(), QStringLiteral("05"));
    EXPECT_EQ(t->dtAno->text(), QStringLiteral("2024"));
}

TEST_P(LancamentoAberturaTest, F3eF5AbremAConsultaDeLancamentos)
{
    RegisterClass<TfrConsultaLancamentoFake>(QStringLiteral("TfrConsultaLancamento"));
    // A shared_ptr runs its deleter even for a null pointer, which a unique_ptr would not. The
    // fake is therefore unregistered on every way out, including an early return from a failed
    // ASSERT, and only after the driver declared below it is gone.
    std::shared_ptr<void> desfaz(nullptr, [](void *) { UnRegisterClass(QStringLiteral("TfrConsultaLancamento")); });
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.type(QStringLiteral("edLOTE"), QStringLiteral("L-77"));
    // F3 does not search by batch.
    TfrConsultaLancamentoFake::ultima() = TListaObj();
    d.key(Qt::Key_F3);
    EXPECT_TRUE(TfrConsultaLancamentoFake::ultima().IsEmpty());
    // F5 does.
    d.key(Qt::Key_F5);
    const TListaObj &l = TfrConsultaLancamentoFake::ultima();
    ASSERT_EQ(l.Count(), 2);
    auto *dados = l.As<TDadosLancamento>(0);
    auto *busca = l.As<tParametrosBuscaLancTecla>(1);
    ASSERT_TRUE(dados && busca);
    EXPECT_EQ(dados->FLote, QStringLiteral("L-77"));
    EXPECT_EQ(dados->FCodEmp, kEmpresa);
    // FTecla does not carry Qt's own key value: the F5 press is expected as 116.
    EXPECT_EQ(busca->FTecla, 116);
    EXPECT_EQ(busca->FBuscaLancTecla, blLote);
    // The two objects carry the company differently: dados holds its number, while busca holds a
    // pointer to the edit itself and so depends on the entry screen staying alive.
    EXPECT_EQ(busca->FCodEmp, t->edCODEMP);
    EXPECT_EQ(TfrConsultaLancamentoFake::dono(), t->edCHAVE);
    // The query belongs to the key field and would stay open as long as the screen does. It is
    // removed here, and the entry screen is made active again so that the next keys reach it.
    delete TfrConsultaLancamentoFake::aberta().data();
    t->activateWindow();
    // F3 on the value searches by value.
    d.type(QStringLiteral("edVALOR"), QStringLiteral("12,5"));
    d.key(Qt::Key_F3);
    EXPECT_EQ(TfrConsultaLancamentoFake::ultima().As<tParametrosBuscaLancTecla>(1)->FBuscaLancTecla, blValor);
    // F3 is pressed straight after typing, with no Tab in between, and "12,5" must still arrive as
    // the amount 12,50.
    EXPECT_EQ(TfrConsultaLancamentoFake::ultima().As<TDadosLancamento>(0)->FValor, Currency::parse(QStringLiteral("12,50")));
    delete TfrConsultaLancamentoFake::aberta().data();
    // The recorded list outlives this test, so it is emptied to keep the next backend's run from
    // seeing it.
    TfrConsultaLancamentoFake::ultima() = TListaObj();
}

TEST_P(LancamentoAberturaTest, ListaDeParametrosDasSubtelas)
{
    Lancamento l;
    l.data = QDate(2024, 3, 5);
    l.debito = kCaixa;
    l.credito = kFornecedores;
    l.terceiroCredito = kAlfa;
    l.valor = Currency::parse(QStringLiteral("40,00"));
    l.complemento = QStringLiteral("pagamento");
    const qint64 soCredito = lanca(l);
    // l still carries the supplier and kAlfa on the credit side. Adding a debit participant
    // therefore makes the second entry one with participants on both sides.
    l.debito = kClientes;
    l.terceiroDebito = kMaria;
    const qint64 ambos = lanca(l);

    ScreenDriver d;
    TListaObj p;
    p.AddOwned(new TDadosLancamento(kEmpresa, int(soCredito)));
    TfrLancamento *t = abre(d, p);
    t->setCamposListaObj();
    ASSERT_EQ(t->FListaObj.Count(), 7);
    EXPECT_EQ(t->FListaObj.Obj(0), t->FLancamentoDAO);
    EXPECT_EQ(t->FListaObj.Obj(1), t->edCODEMP);
    EXPECT_EQ(t->FListaObj.Obj(5), t->edCHAVE);
    // With a participant only on the credit side, its field directly follows the six fixed
    // entries. No gap is kept for the empty debit side.
    EXPECT_EQ(t->FListaObj.Obj(6), t->edCODTERCEIROC);

    t->edCHAVE->SetValorInteger(int(ambos));
    t->FieldsContainer->FindKeyLoadFields();
    t->setCamposListaObj();
    // The list is rebuilt, not extended: 6 fixed entries plus 2 participants make 8, where
    // appending to the previous 7 would give 9. Debit now takes index 6, which credit held before,
    // so the index alone does not tell the side.
    ASSERT_EQ(t->FListaObj.Count(), 8);
    EXPECT_EQ(t->FListaObj.Obj(6), t->edCODTERCEIROD);
    EXPECT_EQ(t->FListaObj.Obj(7), t->edCODTERCEIROC);
}

TEST_P(LancamentoAberturaTest, TrocaDeContaDescartaTodasAsLinhasDoLado)
{
    const qint64 chave = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("90,00"), QStringLiteral("imóvel"));
    ScreenDriver d;
    TListaObj p;
    p.AddOwned(new TDadosLancamento(kEmpresa, int(chave)));
    TfrLancamento *t = abre(d, p);
    TDAOFactory *m = t->FLanIncorpDAO;
    // Two rows on the debit side, for developments 1 and 2, and one on the credit side, for
    // development 3.
    for (auto [lado, emp] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 3}}) {
        m->Append();
        m->FN(QStringLiteral("BDCODEMP")).SetAsInteger(kEmpresa);
        m->FN(QStringLiteral("BDCHAVE")).SetAsInteger(chave);
        m->FN(QStringLiteral("BDDEBCRE")).SetAsInteger(lado);
        m->FN(QStringLiteral("BDCODEMPREENDIMENTO")).SetAsInteger(emp);
        m->Post();
    }
    // The same account: nothing goes.
    t->limpaDAOMemory(m, tlcDebito);
    EXPECT_EQ(m->RecordCount(), 3);
    // Another account on the debit side: every debit row goes, the credit
    // row stays.
    t->edDebito->SetValorInteger(kBanco);
    // The two debit rows are neighbours, so a loop that stepped forward after each delete would
    // skip the second. Of 3 rows only 1 may remain.
    t->limpaDAOMemory(m, tlcDebito);
    ASSERT_EQ(m->RecordCount(), 1);
    m->First();
    EXPECT_EQ(m->FN(QStringLiteral("BDDEBCRE")).AsInteger(), 1);
}

// TEST_P only defines the tests. They run once this line instantiates them for the backends.
ZORV_ON_EACH_BACKEND(LancamentoAberturaTest);

} // namespace
} // namespace zorv::test

#include "LancamentoAberturaTest.moc"
