/*
 * Edits twelve formulas that belong to the layout row of another screen. The constructor builds
 * the edits from one table, and their position in m_formulas is what ties them to the column names
 * given by TZORV_TCONFIG_IMP_LANCMGR. SetListaDAO loads the texts, ExecutarProcesso validates
 * them, and ProcessoConfirma and spExcluirClick both write through gravaColunas, which leaves the
 * row alone unless it is in edit or insert state. Nothing is posted here: the values stay in the
 * row's fields. FormShow and FormClose disable and enable the opener as a pair.
 */
#include "integration/uGeradorIntegracaoProdRural.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_LANCMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TfrGeradorIntegracao_Padrao_QZM.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zorv {

// The parent is also kept in m_dono because it is the widget to disable while this one is shown,
// and the source of the layout name and the delimited setting. As a QPointer it turns null if the
// opener is destroyed first.
TfrGeradorIntegracaoProdRural::TfrGeradorIntegracaoProdRural(QWidget *parent)
    : TfrDadosComplementaresPadrao(parent), m_dono(parent)
{
    setObjectName(QStringLiteral("frGeradorIntegracaoProdRural"));
    setWindowTitle(QStringLiteral("Gerador de integração do produtor rural"));
    resize(620, 480);
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout(p);
    g->setContentsMargins(12, 8, 12, 8);
    g->setVerticalSpacing(4);

    edCODIMPLANC = new TEdit_Codigo_Search_ZorvantA(p);
    edCODIMPLANC->setObjectName(QStringLiteral("edCODIMPLANC"));
    edCODIMPLANC->SetTypeCodeZorvantA(tcGeradorImportLancamento);
    edCODIMPLANC->SetAceitaRetornoNulo(true);
    edCODIMPLANC->setFixedWidth(80);
    // Display only: the code comes from SetListaObj, not from the user.
    edCODIMPLANC->setEnabled(false);
    pnNomGerador = novoPainelNome(p, "pnNomGerador");
    edCODIMPLANC->SetPainelDescricao(pnNomGerador);
    lbCODIMPLANC = new QLabel(QStringLiteral("Gerador:"), p);
    lbCODIMPLANC->setObjectName(QStringLiteral("lbCODIMPLANC"));
    lbCODIMPLANC->setBuddy(edCODIMPLANC);
    g->addWidget(lbCODIMPLANC, 0, 0);
    g->addWidget(edCODIMPLANC, 0, 1);
    g->addWidget(pnNomGerador, 0, 2);

    struct Campo {
        TEditFormulaLayout **edit;
        const char *nome;
        const char *caption;
    };
    // The order is binding: entry i is loaded from and written to colunas[i] of
    // ColunasProdutorRural(). Inserting or moving an entry without the same change there would put
    // formulas in the wrong columns.
    const Campo campos[] = {
        {&edPRCODIMOVEL, "edPRCODIMOVEL", "Código imóvel:"},
        {&edPRTIPODOC, "edPRTIPODOC", "Tipo documento:"},
        {&edPRTIPOLAN, "edPRTIPOLAN", "Tipo lançamento:"},
        {&edPRTIPOCTA, "edPRTIPOCTA", "Tipo de conta:"},
        {&edPRCODBANC, "edPRCODBANC", "Código bancário:"},
        {&edPRTIPOPART, "edPRTIPOPART", "Tipo do participante:"},
        {&edPRPART, "edPRPART", "Participante:"},
        {&edPRCPF, "edPRCPF", "CPF/CNPJ:"},
        {&edPRTIPOPER, "edPRTIPOPER", "Tipo operação:"},
        {&edPRTIPOCTATRANS, "edPRTIPOCTATRANS", "Tipo de conta transferência:"},
        {&edPRCODBANCTRANS, "edPRCODBANCTRANS", "Código bancário transferência:"},
        {&edPRTIPOPERTRANS, "edPRTIPOPERTRANS", "Tipo operação transferência:"},
    };
    // Row 0 holds the generator code, so the twelve formulas take rows 1 to 12.
    int linha = 1;
    for (const Campo &c : campos) {
        TEditFormulaLayout *e = novaFormulaLayout(p, c.nome);
        *c.edit = e;
        auto *l = new QLabel(QString::fromUtf8(c.caption), p);
        // Skips the "ed" prefix: "edPRCPF" gives the label name "lbPRCPF".
        l->setObjectName(QStringLiteral("lb") + QString::fromLatin1(c.nome + 2));
        l->setBuddy(e);
        g->addWidget(l, linha, 0);
        g->addWidget(e, linha, 1, 1, 2);
        m_formulas << e;
        ++linha;
    }
    g->setColumnStretch(2, 1);

    spExcluir = tlbDadosComplementares->AddButton(QStringLiteral("spExcluir"), QStringLiteral("Excluir"),
                                                  QStringLiteral("Excluir as fórmulas do produtor rural"),
                                                  QStyle::SP_TrashIcon);
    tlbDadosComplementares->MoveBefore(spExcluir, spConfirmar);
    connect(spExcluir, &QToolButton::clicked, this, [this] { spExcluirClick(); });
}

TfrGeradorIntegracaoProdRural::~TfrGeradorIntegracaoProdRural() = default;

void TfrGeradorIntegracaoProdRural::SetListaDAO(const QList<TDAOFactory *> &lista)
{
    TfrDadosComplementaresPadrao::SetListaDAO(lista);
    // value(0) yields null for an empty list, and the edits are then filled with empty text.
    m_layout = lista.value(0);
    const QStringList &colunas = TZORV_TCONFIG_IMP_LANCMGR::ColunasProdutorRural();
    // A row in edit or insert state can be read even when the set is empty, as with a first layout
    // still being inserted. In browse state there must be a current record, so an empty set or a
    // position past the end shows blank formulas.
    const bool temLinha = m_layout && m_layout->Active() && (m_layout->GetState() != sdBrowserDAO ||
                                                             (!m_layout->IsEmpty() && !m_layout->EOF()));
    for (int i = 0; i < m_formulas.size(); ++i)
        m_formulas[i]->SetTexto(temLinha ? m_layout->FN(colunas[i]).AsString() : QString());
}

void TfrGeradorIntegracaoProdRural::SetListaObj(const TListaObj &lista)
{
    TfrDadosComplementaresPadrao::SetListaObj(lista);
    const auto *edit = qobject_cast<const QLineEdit *>(lista.Obj(0));
    // Text that is not a number converts to 0, as does a missing edit; the generator field is then
    // left untouched.
    const int codigo = edit ? edit->text().trimmed().toInt() : 0;
    if (codigo > 0) {
        edCODIMPLANC->SetValorInteger(codigo);
        // A layout not saved yet is named as its screen shows it.
        auto *gerador = qobject_cast<TfrGeradorIntegracao_Padrao_QZM *>(m_dono.data());
        if (!edCODIMPLANC->Validar() && gerador)
            pnNomGerador->setText(gerador->edModelo->text());
    }
}

bool TfrGeradorIntegracaoProdRural::layoutEmEdicao() const
{
    if (!m_layout || !m_layout->Active())
        return false;
    const TStateDAO estado = m_layout->GetState();
    return estado == sdEditDAO || estado == sdInsertDAO;
}

// Writes the twelve columns of the current row, as empty text when vazias is true, otherwise
// trimmed and in upper case: " abc " is stored as "ABC". Outside edit or insert state it returns
// without writing.
void TfrGeradorIntegracaoProdRural::gravaColunas(bool vazias)
{
    if (!layoutEmEdicao())
        return;
    const QStringList &colunas = TZORV_TCONFIG_IMP_LANCMGR::ColunasProdutorRural();
    for (int i = 0; i < m_formulas.size(); ++i)
        m_layout->FN(colunas[i]).SetValue(vazias ? QString() : m_formulas[i]->Texto().trimmed().toUpper());
}

bool TfrGeradorIntegracaoProdRural::ExecutarProcesso()
{
    // Stops at the first formula that fails, so later ones are not checked in that pass.
    for (TEditFormulaLayout *e : m_formulas)
        if (!e->Valida())
            return false;
    return true;
}

void TfrGeradorIntegracaoProdRural::ProcessoConfirma()
{
    TfrDadosComplementaresPadrao::ProcessoConfirma();
    gravaColunas(false);
}

void TfrGeradorIntegracaoProdRural::spExcluirClick()
{
    // Takes effect in the row at once, without waiting for the confirmation.
    gravaColunas(true);
    for (TEditFormulaLayout *e : m_formulas)
        e->clear();
}

void TfrGeradorIntegracaoProdRural::FormShow()
{
    TfrDadosComplementaresPadrao::FormShow();
    for (TEditFormulaLayout *e : m_formulas) {
        formulaLayoutSistema(e, 1);
        // The delimited setting is known only when the opener is a generator screen; with another
        // opener this step is skipped.
        if (auto *gerador = qobject_cast<TfrGeradorIntegracao_Padrao_QZM *>(m_dono.data()))
            formulaLayoutDelimitado(e, gerador->LayoutDelimitado());
    }
    if (m_dono) {
        // Disabling a widget also disables its child widgets, but not child windows. As a separate
        // window this screen stays usable; embedded in the opener it goes down with it, and
        // setEnabled(true) has no effect under a disabled parent, hence the second test.
        m_dono->setEnabled(false);
        if (!isEnabled())
            setEnabled(true);
        if (!isEnabled())
            m_dono->setEnabled(true); // drawn inside the opener: it cannot wait
    }
}

void TfrGeradorIntegracaoProdRural::FormClose()
{
    // Undoes the disabling done in FormShow; without it the opener would stay locked after this
    // screen closes.
    if (m_dono)
        m_dono->setEnabled(true);
    TfrDadosComplementaresPadrao::FormClose();
}

// Registers the class under the name that the finalization must use to remove it.
void uGeradorIntegracaoProdRural_Initialization()
{
    RegisterClass<TfrGeradorIntegracaoProdRural>(QStringLiteral("TfrGeradorIntegracaoProdRural"));
}

void uGeradorIntegracaoProdRural_Finalization() { UnRegisterClass(QStringLiteral("TfrGeradorIntegracaoProdRural")); }

} // namespace zorv
