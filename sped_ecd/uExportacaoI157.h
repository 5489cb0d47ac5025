#pragma once
// TfrExportacaoI157 ("Exportação do ^I157 – ^Transferência de saldos"): the
// ECD export's I157 step. The user picks the I157 preparation and the ECD
// delivered for the year before; confirming loads the file's balances into
// the export's own I157 managers (nothing is written to the database) and
// opens the check grid, so the transferred balances can be compared with
// the books before the export.
//
// Parameters (from the export screen): [0] its branch list (TListaFiliais),
// [1] the control whose text is the bookkeeping form chosen, [2] its
// TPLANOS_TPLA_ECD_I157MGR, [3] its company edit, [4] the book (integer),
// [5] its TEMPRESAS_CONTAS_ECD_I157MGR, [6] a TInteger_Padrao_QZM with the
// preparation code and [7] a TString_QZM with the file path. [6] and [7]
// fill the fields when set and receive them back on every run, so the
// export keeps them for the next opening.
//
// A real-estate developer company searches its own preparations (kind 31),
// any other the preparations of its chart (kind 24).

#include "platform/accounting/LookupKinds.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QPointer>

class QLabel;
class QToolButton;

namespace zorv {

class TEMPRESAS_CONTAS_ECD_I157MGR;
class TEMPRESAS_ECD_I157MGR;
class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Diretorio_Padrao_QZM;
class TInteger_Padrao_QZM;
class TListaFiliais;
class TPLANOS_TPLA_ECD_I157MGR;
class TString_QZM;
enum class TExitKind;

class TfrExportacaoI157 : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrExportacaoI157(QWidget *parent = nullptr);
    ~TfrExportacaoI157() override;

    void SetListaObj(const TListaObj &lista) override;

    void edCODPLAPADRAOI157Exit(TExitKind kind);
    void edARQUIVOEnter();
    // The list of the company's preparations (the button and F3).
    void spConsultaCODPLAPADRAOI157Click();
    // 24 for a company's chart, 31 for a real-estate developer's own.
    TTipoCodigo TipoPreparacao() const;

    // The company of the export is a real-estate developer.
    bool Incorporadora() const { return FIncorporadora; }
    int Empresa() const;
    // The file the managers were last loaded from.
    QString ArquivoCarregado() const { return FArquivo; }

    QLabel *lbCODPLAPADRAOI157 = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLAPADRAOI157 = nullptr;
    QLabel *pnCODPLAPADRAOI157 = nullptr;
    QToolButton *spConsultaCODPLAPADRAOI157 = nullptr;
    QLabel *lbARQUIVO = nullptr;
    TEdit_Diretorio_Padrao_QZM *edARQUIVO = nullptr;

protected:
    void CreateDAO() override;
    bool GetInconsistencia() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void InicioProcesso() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool preparacaoExiste(int preparacao);
    QString arquivoDaPreparacao(int preparacao);
    void abreConferencia();
    void mostraNomePreparacao();

    QPointer<TListaFiliais> FFiliais;
    QString FFormaEscrituracao;
    QPointer<TEdit_Codigo_Search_QZM> FEditEMP;
    int FContabilizacao = 0;
    QPointer<TPLANOS_TPLA_ECD_I157MGR> FDAOContas;
    QPointer<TEMPRESAS_CONTAS_ECD_I157MGR> FDAOContasIncorp;
    QPointer<TInteger_Padrao_QZM> FValores;
    QPointer<TString_QZM> FArquivo157;
    QString FArquivo;
    bool FArquivoDefinido = false;
    bool FIncorporadora = false;
    TEMPRESAS_ECD_I157MGR *FDAOEmpresasI157 = nullptr;
};

void uExportacaoI157_Initialization();
void uExportacaoI157_Finalization();

} // namespace zorv
