/*
 * A dialog that asks for one replacement date at one of three precisions: full date, month and
 * year, or year alone. The checked radio button's id is the only record of the choice, and
 * rgDatasClick turns it into the label text and the edit's kind. Confirming runs the base class
 * handler first and then, if the modal result is mrOk, emits the date as text; cancelling emits a
 * signal of its own. The dialog changes no records itself, so the receiver of the signals has to
 * act on them.
 */
#include "entries/uPlanilhaLancTrocaDatas.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Relogio.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <tuple>

namespace zorv {

TfrPlanilhaLancTrocaDatas::TfrPlanilhaLancTrocaDatas(QWidget *parent) : TfrDadosComplementaresPadrao(parent)
{
    setObjectName(QStringLiteral("frPlanilhaLancTrocaDatas"));
    setWindowTitle(QStringLiteral("Alterar datas planilha de lançamentos"));
    resize(380, 150);

    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(12, 12, 12, 8);
    rgDatas = new QGroupBox(QStringLiteral("Alterar"), pnCadastro_Padrao);
    rgDatas->setObjectName(QStringLiteral("rgDatas"));
    auto *h = new QHBoxLayout(rgDatas); // three columns
    rgDatasGrupo = new QButtonGroup(rgDatas);
    int i = 0;
    for (auto [botao, texto, nome] : {std::tuple{&rbData, "Data", "rbData"}, std::tuple{&rbReferencia, "Referência", "rbReferencia"},
                                      std::tuple{&rbAno, "Ano", "rbAno"}}) {
        *botao = new QRadioButton(QString::fromUtf8(texto), rgDatas);
        (*botao)->setObjectName(QString::fromLatin1(nome));
        // Ids follow list order, 0 Data, 1 Referência, 2 Ano, and rgDatasClick switches on these
        // numbers, so reordering the list means changing the switch too.
        rgDatasGrupo->addButton(*botao, i++);
        h->addWidget(*botao);
    }
    h->addStretch(1);
    rbReferencia->setChecked(true);
    lbDATA = new QLabel(pnCadastro_Padrao);
    lbDATA->setObjectName(QStringLiteral("lbDATA"));
    dtDATA = new TEdit_Date_Padrao_QZM(pnCadastro_Padrao);
    dtDATA->setObjectName(QStringLiteral("dtDATA"));
    dtDATA->SetAceitaVazio(true);
    dtDATA->setFixedWidth(90);
    lbDATA->setBuddy(dtDATA);
    g->addWidget(rgDatas, 0, 0, 1, 3);
    g->addWidget(lbDATA, 1, 0);
    g->addWidget(dtDATA, 1, 1);
    g->setColumnStretch(2, 1);
    // Connected only now because rgDatasClick uses lbDATA and dtDATA, which did not exist earlier.
    // A change of choice toggles two buttons, and the test lets just the newly checked one
    // through.
    connect(rgDatasGrupo, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            rgDatasClick();
    });
    // The default was checked before the connection existed, so its label and kind must be applied
    // by hand.
    rgDatasClick();
}

TfrPlanilhaLancTrocaDatas::~TfrPlanilhaLancTrocaDatas() = default;

int TfrPlanilhaLancTrocaDatas::ItemIndex() const { return rgDatasGrupo->checkedId(); }

void TfrPlanilhaLancTrocaDatas::SetItemIndex(int index)
{
    // An index with no button, such as 3, yields null and leaves the current choice as it was.
    if (QAbstractButton *b = rgDatasGrupo->button(index))
        b->setChecked(true);
    // Checking a button that is already checked emits no toggle, so the refresh is called
    // directly.
    rgDatasClick();
}

void TfrPlanilhaLancTrocaDatas::rgDatasClick()
{
    switch (ItemIndex()) {
    case 0:
        lbDATA->setText(QStringLiteral("Data:"));
        dtDATA->SetTipoData(tdData);
        break;
    case 2:
        lbDATA->setText(QStringLiteral("Ano:"));
        dtDATA->SetTipoData(tdAno);
        break;
    // Takes id 1, and also the -1 that checkedId returns when nothing is checked.
    default:
        lbDATA->setText(QStringLiteral("Referência:"));
        dtDATA->SetTipoData(tdReferencia);
        break;
    }
}

void TfrPlanilhaLancTrocaDatas::FormShow()
{
    TfrDadosComplementaresPadrao::FormShow();
    dtDATA->SetData(DataAtualQZM());
    rgDatasClick();
}

bool TfrPlanilhaLancTrocaDatas::ExecutarProcesso()
{
    // A blank edit would turn every date into nothing; refuse it like an
    // impossible one.
    if (dtDATA->IsBlank() || !dtDATA->ValidaData(false) || !dtDATA->GetData().isValid()) {
        DlgWarOk(QStringLiteral("Informe uma data válida."));
        dtDATA->setFocus();
        return false;
    }
    return true;
}

void TfrPlanilhaLancTrocaDatas::spConfirmarClick()
{
    TfrDadosComplementaresPadrao::spConfirmarClick();
    // Any result other than mrOk ends here without a signal.
    if (ModalResult() != mrOk)
        return;
    // The text in the edit's own kind: a date, a month or a year.
    const QDate d = dtDATA->GetData();
    // For 5 March 2024 the text is "05/03/2024", "2024" or "03/2024". Capital MM matters, as
    // lower-case mm means minutes in Qt.
    const char *formato = dtDATA->TipoData() == tdData ? "dd/MM/yyyy" : dtDATA->TipoData() == tdAno ? "yyyy" : "MM/yyyy";
    Q_EMIT DataAlteracaoConfirmada(d.toString(QString::fromLatin1(formato)));
}

void TfrPlanilhaLancTrocaDatas::spCancelarClick()
{
    TfrDadosComplementaresPadrao::spCancelarClick();
    Q_EMIT DataAlteracaoCancelada();
}

void uPlanilhaLancTrocaDatas_Initialization()
{
    RegisterClass<TfrPlanilhaLancTrocaDatas>(QStringLiteral("TfrPlanilhaLancTrocaDatas"), ClassKind::Other);
}

// The name must match the one used at registration.
void uPlanilhaLancTrocaDatas_Finalization() { UnRegisterClass(QStringLiteral("TfrPlanilhaLancTrocaDatas")); }

} // namespace zorv
