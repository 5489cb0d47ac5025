/*
 * Builds a dialog that takes a range of accounts and a range of levels, hands both to a stored
 * procedure and keeps the line count it returns. The constructor stacks three panels in one
 * vertical layout. Leaving an account field fills it from the chart when it is blank, and leaving
 * the final one also warns when the range runs backwards. On execution SelectProcesso checks both
 * fields and makes the database call, and FimProcesso reports the end. The chart, plan and quadro
 * are set at construction and do not change afterwards.
 */
#include "formulas/uImportaFormulas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/StoredProcedures.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace zorv {

TfrImportaFormulas::TfrImportaFormulas(QWidget *owner, int planoContas, int plano, int quadro)
    : TfrProcesso_Padrao_QZM(owner), FPlanoContas(planoContas), FPlano(plano), FQuadro(quadro)
{
    setObjectName(QStringLiteral("frImportaFormulas"));
    setWindowTitle(QStringLiteral("Importa contas do plano de contas e transforma em fórmulas"));
    resize(600, 260);
    // The panel builders fetch this layout back through pnCadastro_Padrao->layout() and cast it to
    // QVBoxLayout, so it must exist before they run and keep that type.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(14, 12, 14, 12);
    Q_UNUSED(layout);
    // Has to come before montaPainelContas, which hands edCODPLAPADRAO to both account fields as
    // their master; in the reverse order they would receive a null pointer.
    montaPainelPlano();
    montaPainelContas();
    montaPainelNiveis();
    layout->addStretch(1);
}

TfrImportaFormulas::~TfrImportaFormulas() = default;

void TfrImportaFormulas::montaPainelPlano()
{
    auto *linha = new QHBoxLayout;
    lbCODPLAPADRAO = new QLabel(QStringLiteral("Plano de contas base:"), pnCadastro_Padrao);
    lbCODPLAPADRAO->setObjectName(QStringLiteral("lbCODPLAPADRAO"));
    edCODPLAPADRAO = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
    edCODPLAPADRAO->setObjectName(QStringLiteral("edCODPLAPADRAO"));
    edCODPLAPADRAO->SetTypeCodeZorvantA(tcPlanoContas);
    edCODPLAPADRAO->setFixedWidth(80);
    pnNomPlano = novoPainelNome(pnCadastro_Padrao, "pnNomPlano");
    edCODPLAPADRAO->SetPainelDescricao(pnNomPlano);
    lbCODPLAPADRAO->setBuddy(edCODPLAPADRAO);
    linha->addWidget(lbCODPLAPADRAO);
    linha->addWidget(edCODPLAPADRAO);
    linha->addWidget(pnNomPlano, 1);
    static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(linha);
    // The chart is the plan's, fixed at creation.
    if (FPlanoContas > 0) {
        edCODPLAPADRAO->SetValorInteger(FPlanoContas);
        edCODPLAPADRAO->Vale();
    }
    // The label and the edit are of different classes, so each pointer is cast to QWidget * to
    // give the braced list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(lbCODPLAPADRAO), static_cast<QWidget *>(edCODPLAPADRAO),
                       static_cast<QWidget *>(pnNomPlano)})
        w->setEnabled(false);
}

void TfrImportaFormulas::montaPainelContas()
{
    auto *grade = new QGridLayout;
    // Builds one row of the grid: label, code field, name panel. The three pointers are taken by
    // reference because the widgets are stored straight into the members named by the caller,
    // which the exit handlers and SelectProcesso use later.
    auto conta = [this, grade](int linha, QLabel *&rotulo, const char *nomeRotulo, const QString &texto,
                               TEdit_Codigo_Search_ZorvantA *&edit, const char *nomeEdit, QLabel *&painel,
                               const char *nomePainel) {
        rotulo = new QLabel(texto, pnCadastro_Padrao);
        rotulo->setObjectName(QString::fromLatin1(nomeRotulo));
        edit = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
        edit->setObjectName(QString::fromLatin1(nomeEdit));
        edit->SetTypeCodeZorvantA(tcContasPlanoContas);
        edit->SetEditMaster(edCODPLAPADRAO);
        edit->SetAceitaRetornoNulo(true);
        edit->setFixedWidth(90);
        painel = novoPainelNome(pnCadastro_Padrao, nomePainel);
        edit->SetPainelDescricao(painel);
        rotulo->setBuddy(edit);
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(edit, linha, 1);
        grade->addWidget(painel, linha, 2);
    };
    conta(0, lbContaInicial, "lbContaInicial", QStringLiteral("Conta inicial:"), edContaInicial, "edContaInicial",
          pnNomContaInicial, "pnNomContaInicial");
    conta(1, lbContaFinal, "lbContaFinal", QStringLiteral("Conta final:"), edContaFinal, "edContaFinal",
          pnNomContaFinal, "pnNomContaFinal");
    grade->setColumnStretch(2, 1);
    static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(grade);
    // Connected after both rows are built, since edContaFinalExit reads both fields. The exit kind
    // is dropped: the handlers act the same however the field was left.
    connect(edContaInicial, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edContaInicialExit(); });
    connect(edContaFinal, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edContaFinalExit(); });
}

void TfrImportaFormulas::montaPainelNiveis()
{
    gbNiveis = new QGroupBox(QStringLiteral(" Níveis das contas para importação"), pnCadastro_Padrao);
    gbNiveis->setObjectName(QStringLiteral("gbNiveis"));
    auto *linha = new QHBoxLayout(gbNiveis);
    // Makes a label and spin box pair and returns only the spin box. The label needs no member
    // because gbNiveis, its parent, owns it. The limits are set before the value, which QSpinBox
    // would clamp to 0 to 99.
    auto nivel = [this, linha](const QString &texto, const char *nome, int valor) {
        auto *rotulo = new QLabel(texto, gbNiveis);
        auto *spin = new QSpinBox(gbNiveis);
        spin->setObjectName(QString::fromLatin1(nome));
        spin->setMinimum(0);
        spin->setMaximum(99);
        spin->setValue(valor);
        rotulo->setBuddy(spin);
        linha->addWidget(rotulo);
        linha->addWidget(spin);
        return spin;
    };
    edNivelIni = nivel(QStringLiteral("Nível inicial"), "edNivelIni", 1);
    edNivelFim = nivel(QStringLiteral("Nível final"), "edNivelFim", 5);
    linha->addStretch(1);
    static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(gbNiveis);
}

// Turns the account code typed in a field into its trimmed BDCTALON text, the form in which the
// stored procedure receives the range limits. A blank field gives an empty string without a
// lookup.
QString TfrImportaFormulas::classificacao(TEdit_Codigo_Search_ZorvantA *edit) const
{
    if (edit->IsBlank())
        return QString();
    // The const_cast is needed because this method is const while the lookup is given the dialog
    // as a non-const pointer.
    return TContasPlanosMGR::GetCampoConta(const_cast<TfrImportaFormulas *>(this), FPlanoContas, edit->ValorInteger(),
                                           QStringLiteral("BDCTALON"))
        .toString()
        .trimmed();
}

// Acts only on a blank field, so a code the user typed is never replaced. If getContaGrupo finds
// nothing, the field stays blank and SelectProcesso asks for it.
void TfrImportaFormulas::edContaInicialExit()
{
    if (!edContaInicial->IsBlank())
        return;
    std::unique_ptr<TContasPlanosMGR> contas(TContasPlanosMGR::CreateMgr(this, false));
    if (contas->getContaGrupo(FPlanoContas, 0))
        edContaInicial->SetValorInteger(contas->GetContaAtual().GetCODTPLA());
}

// Gives an empty string when the account is not in the chart. In the comparison of
// edContaFinalExit an empty string sorts before any other text.
QString TfrImportaFormulas::classificacaoDaConta(int conta)
{
    std::unique_ptr<TContasPlanosMGR> contas(TContasPlanosMGR::CreateMgr(this, false));
    return contas->getConta(FPlanoContas, conta) ? contas->GetContaAtual().GetCTALON().trimmed() : QString();
}

// A blank final account is first filled with the one getLast finds, and the order check then runs
// on that value too. If the chart yields no last account there is nothing to compare and the
// handler ends.
void TfrImportaFormulas::edContaFinalExit()
{
    if (edContaFinal->IsBlank()) {
        std::unique_ptr<TContasPlanosMGR> contas(TContasPlanosMGR::CreateMgr(this, false));
        if (!contas->getLast(FPlanoContas))
            return;
        edContaFinal->SetValorInteger(contas->GetContaAtual().GetCODTPLA());
    }
    if (edContaInicial->IsBlank())
        return;
    // The order is that of the classification texts, not of the account codes. An initial account
    // 90 classified "1.1.01" and a final account 12 classified "1.1.02" pass, although 90 is
    // greater than 12. Equal texts pass as well, which allows a range of one account.
    if (classificacaoDaConta(edContaInicial->ValorInteger()) > classificacaoDaConta(edContaFinal->ValorInteger())) {
        DlgInfOk(QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."));
        edContaFinal->setFocus();
    }
}

// The base step runs first, then the blank checks, so that the focus goes to the first field still
// to be filled.
void TfrImportaFormulas::SelectProcesso()
{
    TfrProcesso_Padrao_QZM::SelectProcesso();
    if (edContaInicial->IsBlank()) {
        MessageDlgQZM(QStringLiteral("Informe a conta inicial."), mtInformation, mbOK);
        edContaInicial->setFocus();
        AbortaProcesso();
    }
    if (edContaFinal->IsBlank()) {
        MessageDlgQZM(QStringLiteral("Informe a conta final."), mtInformation, mbOK);
        edContaFinal->setFocus();
        AbortaProcesso();
    }
    // The argument order is the procedure's parameter order. The initial level goes out reduced by
    // one and the final level unchanged: the default choice of 1 to 5 is sent as 0 and 5.
    const ResultRows r = StoredProcedures::call(
        QStringLiteral("ZORV_SP_IMPORTAFORMULA"), ConexaoDoDono(this),
        {FPlanoContas, FPlano, edNivelIni->value() - 1, edNivelFim->value(), classificacao(edContaInicial),
         classificacao(edContaFinal), FQuadro});
    // The count is the first column of the first row. The empty test comes first because first()
    // must not be called on a list without rows.
    FLinhasImportadas = r.isEmpty() ? 0 : r.rows.first().value(0).toInt();
}

// The count stored by SelectProcesso is left untouched here, so the opener can still read it
// through LinhasImportadas() after the message.
void TfrImportaFormulas::FimProcesso()
{
    TfrProcesso_Padrao_QZM::FimProcesso();
    DlgInfOk(QStringLiteral("Importação das fórmulas realizada com sucesso."));
}

void uImportaFormulas_Initialization() {}
void uImportaFormulas_Finalization() {}

} // namespace zorv
