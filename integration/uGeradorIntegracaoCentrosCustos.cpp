/*
 * Edits the cost-centre sub-layouts of an integration layout on behalf of the screen that opened
 * it. The opener supplies the manager through SetListaDAO and the edit holding the layout's code
 * through SetListaObj; this screen creates neither. FormShow disables the opener and FormClose
 * enables it again, after detaching the manager from this screen's container. The three formulas
 * must pass validaFormulas before a save goes through.
 */
#include "integration/uGeradorIntegracaoCentrosCustos.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrGeradorIntegracao_Padrao_QZM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zorv {

TfrGeradorIntegracaoCentrosCustos::TfrGeradorIntegracaoCentrosCustos(QWidget *parent)
    : TfrCadastro_Padrao_QZM(parent), m_dono(parent)
{
    setObjectName(QStringLiteral("frGeradorIntegracaoCentrosCustos"));
    setWindowTitle(QStringLiteral("Gerador de integração de centros de custos"));
    resize(640, 300);
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout(p);
    g->setContentsMargins(12, 8, 12, 8);

    // The layout is the opener's: shown, never typed here.
    edCODIMPLANC = new TEdit_Codigo_Search_ZorvantA(p);
    edCODIMPLANC->setObjectName(QStringLiteral("edCODIMPLANC"));
    edCODIMPLANC->SetTypeCodeZorvantA(tcGeradorImportLancamento);
    edCODIMPLANC->SetAceitaRetornoNulo(true);
    edCODIMPLANC->setFixedWidth(80);
    edCODIMPLANC->setEnabled(false);
    pnNomGerador = novoPainelNome(p, "pnNomGerador");
    edCODIMPLANC->SetPainelDescricao(pnNomGerador);
    lbCODIMPLANC = new QLabel(QStringLiteral("Gerador:"), p);
    lbCODIMPLANC->setObjectName(QStringLiteral("lbCODIMPLANC"));
    lbCODIMPLANC->setBuddy(edCODIMPLANC);

    // Any code goes: one not yet typed starts a new sub-layout.
    edCODIMPCC = new TEdit_Codigo_Search_ZorvantA(p);
    edCODIMPCC->setObjectName(QStringLiteral("edCODIMPCC"));
    edCODIMPCC->SetTypeCodeZorvantA(tcNenhum);
    edCODIMPCC->SetAceitaRetornoNulo(true);
    edCODIMPCC->SetDigitos(6);
    edCODIMPCC->setFixedWidth(80);
    edCODIMPCC->SetSearchClass(QStringLiteral("TfrConsultaGeradorIntegracaoCentrosCustos"));
    lbCODIMPCC = new QLabel(QStringLiteral("Código:"), p);
    lbCODIMPCC->setObjectName(QStringLiteral("lbCODIMPCC"));
    lbCODIMPCC->setBuddy(edCODIMPCC);

    edMODELO = new QLineEdit(p);
    edMODELO->setObjectName(QStringLiteral("edMODELO"));
    edMODELO->setMaxLength(60);
    lbMODELO = new QLabel(QStringLiteral("Modelo:"), p);
    lbMODELO->setObjectName(QStringLiteral("lbMODELO"));
    lbMODELO->setBuddy(edMODELO);

    g->addWidget(lbCODIMPLANC, 0, 0);
    g->addWidget(edCODIMPLANC, 0, 1);
    g->addWidget(pnNomGerador, 0, 2);
    g->addWidget(lbCODIMPCC, 1, 0);
    g->addWidget(edCODIMPCC, 1, 1);
    g->addWidget(lbMODELO, 2, 0);
    g->addWidget(edMODELO, 2, 1, 1, 2);
    // Rows 0 to 2 are taken, so the formulas fill rows 3 to 5 and linha ends at 6, the empty row
    // that receives the stretch below. Each tuple holds the address of the member to fill, the
    // control's name and its caption.
    int linha = 3;
    for (auto [edit, nome, caption] : {std::tuple{&edCENTRO, "edCENTRO", "Centro de Custo:"},
                                       std::tuple{&edRATEIO, "edRATEIO", "Rateio:"},
                                       std::tuple{&edVALOR, "edVALOR", "Valor:"}}) {
        *edit = novaFormulaLayout(p, nome);
        auto *l = new QLabel(QString::fromUtf8(caption), p);
        // Skips the "ed" of the control's name: "edCENTRO" gives the label "lbCENTRO".
        l->setObjectName(QStringLiteral("lb") + QString::fromLatin1(nome + 2));
        l->setBuddy(*edit);
        g->addWidget(l, linha, 0);
        g->addWidget(*edit, linha, 1, 1, 2);
        ++linha;
    }
    g->setColumnStretch(2, 1);
    g->setRowStretch(linha, 1);

    TFieldsContainer *f = FieldsContainer;
    f->SetGeraNovoCodigo(true);
    f->Add(edCODIMPLANC, ltInteger, true);
    f->Add(edCODIMPCC, ltInteger, true);
    f->Add(edMODELO, ltString);
    f->Add(edCENTRO, ltMemo);
    f->Add(edRATEIO, ltMemo);
    f->Add(edVALOR, ltMemo);
    f->SetCongelado(edCODIMPLANC, true);
    // The container expects true for a refusal and validaFormulas returns true for success, hence
    // the negation.
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { inconsistente = !validaFormulas(); };
}

TfrGeradorIntegracaoCentrosCustos::~TfrGeradorIntegracaoCentrosCustos() = default;

void TfrGeradorIntegracaoCentrosCustos::SetListaDAO(const QList<TDAOFactory *> &lista)
{
    TfrCadastro_Padrao_QZM::SetListaDAO(lista);
    // value(0) yields null for an empty list, in which case the screen is left without a manager.
    m_centros = lista.value(0);
    if (!m_centros)
        return;
    m_centros->SetFormIsSearch(true);
    m_centros->SetSearch(QStringLiteral("TfrConsultaGeradorIntegracaoCentrosCustos"));
    // The base's factory pointer and the container must refer to the same manager, or loading and
    // saving would part ways.
    FDAOFactory = m_centros.data();
    FieldsContainer->SetDAOFactory(m_centros);
}

void TfrGeradorIntegracaoCentrosCustos::SetListaObj(const TListaObj &lista)
{
    TfrCadastro_Padrao_QZM::SetListaObj(lista);
    // The first object should be the opener's code edit. If it is not a line edit, or its text is
    // not a number, codigo is 0 and the layout stays blank; " 12 " gives 12.
    const auto *edit = qobject_cast<const QLineEdit *>(lista.Obj(0));
    const int codigo = edit ? edit->text().trimmed().toInt() : 0;
    if (codigo > 0) {
        edCODIMPLANC->SetValorInteger(codigo);
        // A layout not saved yet is named as its screen shows it.
        auto *gerador = qobject_cast<TfrGeradorIntegracao_Padrao_QZM *>(m_dono.data());
        // Validar is the left operand, so it runs even without a suitable opener. The opener's
        // model text is used when that validation fails.
        if (!edCODIMPLANC->Validar() && gerador)
            pnNomGerador->setText(gerador->edModelo->text());
    }
}

int TfrGeradorIntegracaoCentrosCustos::CodigoLayout() const
{
    // A blank edit is reported as 0, so callers can treat 0 as no layout.
    return edCODIMPLANC->IsBlank() ? 0 : edCODIMPLANC->ValorInteger();
}

void TfrGeradorIntegracaoCentrosCustos::FormShow()
{
    TfrCadastro_Padrao_QZM::FormShow();
    // The opener's delimited setting is read at showing time, so the formulas follow its current
    // state. With an opener of another type that setting is left alone.
    for (TEditFormulaLayout *e : {edCENTRO, edRATEIO, edVALOR}) {
        formulaLayoutSistema(e, 1);
        // CAMPO(n) only in a delimited layout: the opener's box tells.
        if (auto *gerador = qobject_cast<TfrGeradorIntegracao_Padrao_QZM *>(m_dono.data()))
            formulaLayoutDelimitado(e, gerador->LayoutDelimitado());
    }
    // The opener waits while its sub-layouts are edited.
    if (m_dono) {
        // Qt disables child widgets along with their parent, except those that are windows. A
        // separate window stays enabled and the opener waits; an embedded screen is disabled too
        // and cannot be enabled under a disabled parent, so the second test gives the opener back.
        m_dono->setEnabled(false);
        if (!isEnabled())
            setEnabled(true);
        if (!isEnabled())
            m_dono->setEnabled(true); // drawn inside the opener: it cannot wait
    }
    if (edCODIMPCC->isEnabled())
        edCODIMPCC->setFocus(Qt::OtherFocusReason);
}

void TfrGeradorIntegracaoCentrosCustos::spOKClick()
{
    // Stops before the base confirms anything. The container's OnValidateOK makes the same check
    // for saves that reach it another way.
    if (!validaFormulas())
        return;
    TfrCadastro_Padrao_QZM::spOKClick();
}

bool TfrGeradorIntegracaoCentrosCustos::validaFormulas()
{
    // Stops at the first formula that fails, so the later ones are not validated until it is
    // corrected.
    for (TEditFormulaLayout *e : {edCENTRO, edRATEIO, edVALOR})
        if (!e->Valida())
            return false;
    return true;
}

void TfrGeradorIntegracaoCentrosCustos::FormClose()
{
    // The manager came from outside and may live on after this screen, so its search flag and its
    // pointer to this container are cleared.
    if (m_centros) {
        m_centros->SetFormIsSearch(false);
        m_centros->SetFieldsContainer(nullptr);
    }
    // The container lets go of the manager even when m_centros is already null.
    FieldsContainer->SetDAOFactory(nullptr);
    // Without this the opener would stay disabled after the screen closes.
    if (m_dono)
        m_dono->setEnabled(true);
    TfrCadastro_Padrao_QZM::FormClose();
}

void uGeradorIntegracaoCentrosCustos_Initialization()
{
    RegisterClass<TfrGeradorIntegracaoCentrosCustos>(QStringLiteral("TfrGeradorIntegracaoCentrosCustos"));
}

void uGeradorIntegracaoCentrosCustos_Finalization()
{
    // Must match the registered name, which is also the string used to open the screen.
    UnRegisterClass(QStringLiteral("TfrGeradorIntegracaoCentrosCustos"));
}

} // namespace zorv
