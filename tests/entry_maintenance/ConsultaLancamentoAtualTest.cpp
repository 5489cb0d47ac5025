// The read-only view of the entry under an owner's cursor: which entry it
// shows, what it shows of it, and the owner kept waiting while it is open.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "entry_maintenance/uConsultaLancamentoAtual.h"

#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace zorv::test {

// An owner that says itself which entry is current (as the reconciliation
// centre does).
class DonoComLancamentoAtual : public QWidget, public ILancamentoAtual {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Counts the calls, so a test can prove that the view asked, and asked just once.
    bool LancamentoAtual(int &empresa, qint64 &chave) override
    {
        ++perguntas;
        empresa = FEmpresa;
        chave = FChave;
        return FChave > 0;
    }
    int FEmpresa = 0;
    qint64 FChave = 0;
    int perguntas = 0;
};

// Stands in for the apportionment viewer: keeps what it was handed.
class RateioLancamentoAtualStub : public TfrSimples_QZM {
    Q_OBJECT
public:
    using TfrSimples_QZM::TfrSimples_QZM;
    // Copies plain numbers out of what it receives, so the checks after the click do not depend on
    // the viewer or its data set still being alive. Position 0 is the data set standing on the
    // entry and position 1 the button that was clicked, whose Tag gives the side. An item that is
    // missing leaves the old value in place.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        if (auto *ds = lista.As<ClientDataSet>(0))
            chave = ds->FN("BDCHAVE").AsInteger();
        if (QObject *botao = lista.Obj(1))
            lado = botao->property("Tag").toInt();
    }
    static inline qint64 chave = 0;
    // Starts at -1 because 0 is a real side, the debit.
    static inline int lado = -1;
};

class ConsultaLancamentoAtualTest : public ConsultaLancamentoFixture {
protected:
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        // The fixture runs for every test and backend while the registry lasts for the whole
        // process, so the module is initialized once.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaLancamentoAtual")))
            uConsultaLancamentoAtual_Initialization();
    }
    // Opens the view by class name, as its openers do.
    static TfrConsultaLancamentoAtual *abreVisao(ScreenDriver &d, QWidget *dono)
    {
        TfrSimples_QZM *s = TPackagesUtil::CarregaForm(dono, QStringLiteral("TfrConsultaLancamentoAtual"));
        auto *v = qobject_cast<TfrConsultaLancamentoAtual *>(s);
        // Only a view of the expected class is handed to the driver; otherwise the caller gets
        // null and its assertion stops the test.
        if (v)
            d.adopt(v);
        return v;
    }
};

// Posts three entries and asks for the middle one, so that a view stuck on the first or the last
// row would show the wrong key.
TEST_P(ConsultaLancamentoAtualTest, ShowsTheEntryUnderTheQueryCursorAndKeepsTheQueryWaiting)
{
    lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("primeiro"));
    // The split is on side 0 and covers the full 1.234,56, which is what should enable the debit
    // button and leave the credit one disabled.
    const qint64 chave = lanca(QDate(2024, 3, 5), kFornecedores, kBanco, QStringLiteral("1.234,56"),
                               QStringLiteral("Pagamento NF 77"), kEmpresa, 1,
                               {RateioCentroCusto{0, 0, 2, Currency::parse(QStringLiteral("1.234,56")), 100.0}});
    // The third party is set on the debit side only, so the credit's field must come out blank
    // below. These changes go in before the query opens, so that it loads them.
    altera(chave, QStringLiteral("BDCODTERCEIROD"), 100);
    altera(chave, QStringLiteral("BDDCTO"), QStringLiteral("NF 77"));
    lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("30,00"), QStringLiteral("terceiro"));

    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, chave);
    d.click(QStringLiteral("spLancAtual"));
    auto *v = qobject_cast<TfrConsultaLancamentoAtual *>(d.switchTo(QStringLiteral("TfrConsultaLancamentoAtual")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Consulta lançamento atual"));
    EXPECT_FALSE(q->isEnabled()) << "the query waits while the view is open";
    EXPECT_TRUE(v->isEnabled());

    EXPECT_EQ(v->edCHAVE->text(), QString::number(chave));
    // Day first: 5 March 2024 reads 05/03/2024.
    EXPECT_EQ(v->dtDATA->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(v->edDebito->ValorInteger(), kFornecedores);
    EXPECT_EQ(v->edDebito->Descricao(), QStringLiteral("Fornecedores"));
    EXPECT_EQ(v->edCODTERCEIROD->ValorInteger(), 100);
    EXPECT_EQ(v->edCODTERCEIROD->Descricao(), QStringLiteral("Comercial Alfa Ltda"));
    EXPECT_EQ(v->edCredito->ValorInteger(), kBanco);
    EXPECT_EQ(v->edCredito->Descricao(), QStringLiteral("Banco do Brasil S.A."));
    EXPECT_TRUE(v->edCODTERCEIROC->IsBlank());
    EXPECT_EQ(v->edVALOR->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(v->edCODTPHI->Descricao(), QStringLiteral("Pagamento de fornecedor"));
    EXPECT_EQ(v->edDCTO->text(), QStringLiteral("NF 77"));
    EXPECT_EQ(v->edCOMPL->text(), QStringLiteral("Pagamento NF 77"));
    EXPECT_EQ(v->edCodUsu->Descricao(), QStringLiteral("ana"));
    EXPECT_FALSE(v->lbLixeira->isVisible());
    EXPECT_FALSE(v->lbTipoLan->isVisible());
    // Cost centres only on the debit side.
    EXPECT_TRUE(v->spRateioDebito->isEnabled());
    EXPECT_FALSE(v->spRateioCredito->isEnabled());
    // Nothing on it can be edited.
    for (QWidget *w : {static_cast<QWidget *>(v->edCHAVE), static_cast<QWidget *>(v->edDebito),
                       static_cast<QWidget *>(v->edVALOR), static_cast<QWidget *>(v->cbCONTABILIZACAO),
                       static_cast<QWidget *>(v->edCOMPL), static_cast<QWidget *>(v->edCodUsuAlt)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    d.screenshot(QStringLiteral("ConsultaLancamentoAtual"));

    // Esc closes it and the query takes the keyboard again.
    QPointer<TfrConsultaLancamentoAtual> vivo(v);
    // The view may be hidden or destroyed by closing. The guarded pointer turns null in the second
    // case, so both are accepted without touching a dead object.
    d.key(Qt::Key_Escape);
    EXPECT_TRUE(vivo.isNull() || !vivo->isVisible());
    // Being enabled again is the other half of the waiting checked above: the view must release
    // its owner when it closes.
    EXPECT_TRUE(q->isEnabled());
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// The owner names one entry while its grid stands on another, so the key shown tells which source
// the view used. The same entry also carries a changed type and the mark of a return from the
// trash.
TEST_P(ConsultaLancamentoAtualTest, AnOwnerThatNamesTheEntryIsAskedAndItsGridIsNotRead)
{
    const qint64 primeira = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("um"));
    const qint64 segunda = lanca(QDate(2024, 3, 8), kBanco, kReceita, QStringLiteral("20,00"), QStringLiteral("dois"));
    // The type the entry was first given, once changed.
    altera(segunda, QStringLiteral("BDTIPOLANORIG"), 2000);
    // This mark is what brings up lbLixeira, although the entry is a live one.
    altera(segunda, QStringLiteral("BDRECLIXEIRA"), QStringLiteral("TRUE"));

    ScreenDriver d;
    auto *dono = d.adopt(new DonoComLancamentoAtual);
    dono->FEmpresa = kEmpresa;
    dono->FChave = segunda;
    // A grid on another row, to tell which one the view read.
    auto *ds = new ClientDataSet(dono);
    // The fields have to be defined before CreateDataSet, which builds the data set from them.
    ds->AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCHAVE"), FieldType::Integer);
    ds->CreateDataSet();
    // Its only row is the first entry, which makes it the current one; a view reading the grid
    // would show "um" where "dois" is expected.
    ds->AppendRecord({kEmpresa, primeira});
    auto *grade = new TDBGrid_Padrao_QZM(dono);
    // The same name as in the next test, where the view does read the grid; under another name,
    // this one might be ignored for the wrong reason.
    grade->setObjectName(QStringLiteral("grGrid"));
    grade->SetDataSet(ds);

    TfrConsultaLancamentoAtual *v = abreVisao(d, dono);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(dono->perguntas, 1);
    EXPECT_EQ(v->edCHAVE->text(), QString::number(segunda));
    EXPECT_EQ(v->edCOMPL->text(), QStringLiteral("dois"));
    // If both types had the same name, the two checks that follow could not tell the original type
    // from the current one.
    ASSERT_NE(TTiposLancamentos::getNomeTipoLancamento(2000), TTiposLancamentos::getNomeTipoLancamento(1));
    EXPECT_EQ(v->edTipoLanOriginal->text(), TTiposLancamentos::getNomeTipoLancamento(2000));
    EXPECT_EQ(v->edTipoLanc->text(), TTiposLancamentos::getNomeTipoLancamento(1));
    EXPECT_TRUE(v->lbLixeira->isVisible()) << "restored from the trash";
    EXPECT_FALSE(v->spRateioDebito->isEnabled());
    EXPECT_FALSE(dono->isEnabled());
    v->close();
    // Lets whatever closing left in the event queue run before the owner is checked.
    ScreenDriver::processEvents();
    EXPECT_TRUE(dono->isEnabled());
}

// A plain QWidget does not implement ILancamentoAtual, so the grid is the only source left. The
// wanted row belongs to the branch, which shows that the company is taken from the row as well as
// the key.
TEST_P(ConsultaLancamentoAtualTest, AnyOtherOwnerIsReadThroughTheCurrentRowOfItsGrid)
{
    const qint64 primeira = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("um"));
    const qint64 outra = lanca(QDate(2024, 3, 9), kAluguel, kCaixa, QStringLiteral("700,00"), QStringLiteral("aluguel"),
                               kFilial);

    ScreenDriver d;
    auto *dono = d.adopt(new QWidget);
    auto *ds = new ClientDataSet(dono);
    ds->AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCHAVE"), FieldType::Integer);
    ds->CreateDataSet();
    ds->AppendRecord({kEmpresa, primeira});
    ds->AppendRecord({kFilial, outra});
    auto *grade = new TDBGrid_Padrao_QZM(dono);
    grade->setObjectName(QStringLiteral("grGrid"));
    grade->SetDataSet(ds);
    // First and then Next leave the cursor on the second row, so the view must show "aluguel" and
    // 700,00 and not the first entry's "um".
    ds->First();
    ds->Next();

    TfrConsultaLancamentoAtual *v = abreVisao(d, dono);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->edCHAVE->text(), QString::number(outra));
    EXPECT_EQ(v->edCOMPL->text(), QStringLiteral("aluguel"));
    EXPECT_EQ(v->edVALOR->text(), QStringLiteral("700,00"));
    EXPECT_FALSE(dono->isEnabled());

    // The owner going closes the view with it.
    QPointer<TfrConsultaLancamentoAtual> vivo(v);
    // The guarded pointer is checked straight after the delete, with no events processed, so the
    // view has to be destroyed together with its owner and not later.
    delete dono;
    EXPECT_TRUE(vivo.isNull());
}

TEST_P(ConsultaLancamentoAtualTest, EachApportionmentButtonOpensTheViewerOnItsSide)
{
    const qint64 chave = lanca(QDate(2024, 3, 5), kCaixa, kAluguel, QStringLiteral("90,00"), QStringLiteral("x"),
                               kEmpresa, 1,
                               {RateioCentroCusto{1, 0, 1, Currency::parse(QStringLiteral("90,00")), 100.0}});
    ScreenDriver d;
    auto *dono = d.adopt(new DonoComLancamentoAtual);
    dono->FEmpresa = kEmpresa;
    dono->FChave = chave;
    const QString nome = QStringLiteral("TfrConsultaRateioLancamento");
    ASSERT_FALSE(ClassRegistry::instance().isRegistered(nome));
    ClassRegistry::Scope escopo(QStringLiteral("teste_lancamento_atual"));
    RegisterClass<RateioLancamentoAtualStub>(nome);
    TfrConsultaLancamentoAtual *v = abreVisao(d, dono);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->spRateioDebito->isEnabled());
    ASSERT_TRUE(v->spRateioCredito->isEnabled());
    // The statics outlive each run, so they are reset to values that cannot match: 0 is no entry's
    // key and -1 no side.
    RateioLancamentoAtualStub::chave = 0;
    RateioLancamentoAtualStub::lado = -1;
    d.click(QStringLiteral("spRateioCredito"));
    // Removed as soon as the click is done, since the next backend's run asserts that the name is
    // free.
    UnRegisterClass(nome);
    EXPECT_EQ(RateioLancamentoAtualStub::chave, chave);
    // The button's Tag uses the same numbering as the splits, 1 for the credit.
    EXPECT_EQ(RateioLancamentoAtualStub::lado, 1);
}

// Without this instantiation, none of the TEST_P bodies above would run.
ZORV_ON_EACH_BACKEND(ConsultaLancamentoAtualTest);

} // namespace zorv::test

#include "ConsultaLancamentoAtualTest.moc"
