#pragma once
// TfrFiltroCentralConciliacoes: "Filtro da Central de Conciliações", the
// screen through which the accountant opens the reconciliation centre. It
// gathers the company (and branches), the period, the account, the
// participant and the display options; checks that no centre already holds
// the same company, account, participant and period; builds the centre's
// TParametersList and opens "TfrCentralConciliacoes" by class name with
//   [0] the TParametersList (owned by the list; the centre takes it)
//   [1] edCODEMP   [2] edDataIni   [3] edDataFim
// with this screen as owner: the centre keeps reading the company and the
// dates from these controls, and closes with the filter. Each opening counts
// one use of feature 3 (TResourceCountQZM).
//
// Field rules:
//   company found      cost centre enabled only when the company has a
//                      cost-centre plan (cleared when disabled); the branch
//                      list is reloaded;
//   account found      participant enabled only when the account controls
//                      participants (cleared when disabled), then the rule
//                      of the root box;
//   participant        the root box ("Buscar participantes pela raíz do
//                      CNPJ") is enabled only while the participant edit is
//                      enabled and filled with a participant of the home
//                      country (30); it is unticked whenever disabled;
//   "Valor mínimo:"    leaving it copies its value into "Valor máximo:".
//
// The check before opening collects every missing field in the inconsistency
// list, then asks the lock service, company by company of the selection, and
// stops at the first company whose centre is already open.

#include "reconciliation/uParametersList.h"

#include "platform/accounting/TBloqueioCentralConciliacao.h"

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QDate>
#include <QString>

#include <functional>
#include <utility>

class QGroupBox;
class QLabel;
class QToolButton;

namespace zorv {

class TCheckBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TEdit_String_Padrao;
class TRadioGroup_Padrao_QZM;

// The centre's parameters as they travel in slot [0] of its parameter array
// (a slot holds objects): the centre takes the slot (TListaObj::Take) and
// keeps Parametros.
class TParametersListObj : public QObject {
    Q_OBJECT
public:
    explicit TParametersListObj(TParametersList parametros = {}, QObject *parent = nullptr)
        : QObject(parent), Parametros(std::move(parametros))
    {
    }
    TParametersList Parametros;
};

class TfrFiltroCentralConciliacoes : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrFiltroCentralConciliacoes(QWidget *parent = nullptr);
    ~TfrFiltroCentralConciliacoes() override;

    // The parameter object of the controls as they stand (the participant
    // list included).
    TParametersList CriaParametros();

    // Asks whether a centre already holds the key (company, account,
    // participant, first day, last day). The default asks the centre lock
    // service (TBloqueioCentralConciliacao) on the company edit's connection;
    // tests may watch the questions through their own function (an empty
    // function restores the default).
    using TVerificaBloqueio = std::function<bool(const ChaveBloqueioCentral &chave)>;
    static void SetVerificaBloqueio(TVerificaBloqueio verifica);

    // --- handlers ---------------------------------------------------------------------
    void edCODEMPAfterSearch();
    void edContaAfterSearch();
    void edParticipanteAfterSearch();
    void edParticipanteExit();
    void edValorMinimoExit();

    // --- controls ---------------------------------------------------------------------
    QGroupBox *gbDatas = nullptr;
    QLabel *lbDataIni = nullptr;
    TEdit_Date_Padrao_QZM *edDataIni = nullptr;
    QLabel *lbDataFim = nullptr;
    TEdit_Date_Padrao_QZM *edDataFim = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;

    QLabel *lbConta = nullptr;
    TEdit_Codigo_Search_ZorvantA *edConta = nullptr;
    QToolButton *spConsultaConta = nullptr;
    QLabel *pnConta = nullptr;
    QLabel *lbParticipante = nullptr;
    TEdit_Codigo_Search_ZorvantA *edParticipante = nullptr;
    QToolButton *spConsultaParticipante = nullptr;
    QLabel *pnParticipante = nullptr;
    QLabel *lbCentroCusto = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCentroCusto = nullptr;
    QToolButton *spConsultaCentroCusto = nullptr;
    QLabel *pnCentroCusto = nullptr;

    TRadioGroup_Padrao_QZM *rgConciliar = nullptr;
    TCheckBox_Padrao_QZM *ckDestacarLancamentos = nullptr;
    TCheckBox_Padrao_QZM *ckBuscarParticipantes = nullptr;
    QLabel *lbDocumento = nullptr;
    TEdit_String_Padrao *edDocumento = nullptr;
    QLabel *lbComplemento = nullptr;
    TEdit_String_Padrao *edComplemento = nullptr;
    QLabel *lbValorMinimo = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorMinimo = nullptr;
    QLabel *lbValorMaximo = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorMaximo = nullptr;

    QGroupBox *gbExibirLancamentos = nullptr;
    TCheckBox_Padrao_QZM *ckConciliado = nullptr;
    TCheckBox_Padrao_QZM *ckNaoConciliado = nullptr;
    TCheckBox_Padrao_QZM *ckPendente = nullptr;
    TRadioGroup_Padrao_QZM *rgSinais = nullptr;

protected:
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void Processo() override;
    QString GetMsgErroProcesso() override;

private:
    void montaPainelDatas();
    void montaPainelConta();
    void montaPainelOpcoes();
    void montaPainelExibir();
    void ligaEventos();
    // The root box follows the participant edit (see the header comment).
    void aplicaRegraRaizCNPJ();
    // Whether a centre holds the key for one of the selected companies.
    bool centralAberta();
};

void uFiltroCentralConciliacoes_Initialization();
void uFiltroCentralConciliacoes_Finalization();

} // namespace zorv
