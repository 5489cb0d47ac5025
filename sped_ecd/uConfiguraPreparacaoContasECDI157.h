#pragma once
// TfrConfiguraPreparacaoContasECDI157 ("Preparação transferência de saldos"):
// the check grid of an I157 preparation. It lists the old accounts with
// their mapping and the balances read from the delivered file, split by old
// cost centre when the preparation has a cost-centre plan (netted per
// account otherwise), lets the user correct the mapping in place as the
// mapping grid does, and compares the mapped balances with the books
// ("Verificar saldos...").
//
// Two parameter layouts:
//   A ([0] is a process screen, the export's I157 step): [1] preparation
//     edit, [2] company edit (its chart is used), [3] the accounts manager
//     holding the balance items (the grid shows its rows), [4] branch list
//     (its ticked companies are compared), [5] book;
//   B (anything else in [0]): [1] preparation edit, [2] chart edit; the
//     balances are the preparation's own and nothing is compared.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QPointer>
#include <QSet>

#include <memory>

class QFrame;
class QLabel;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TEditorCelulaGrade;
class TInconsistencias_QZM;
class TPLANOS_TPLA_ECD_I157MGR;
class TSQLMGR;
class TListaSomaSaldosI157;

class TfrConfiguraPreparacaoContasECDI157 : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConfiguraPreparacaoContasECDI157(QWidget *parent = nullptr);
    ~TfrConfiguraPreparacaoContasECDI157() override;

    void SetListaObj(const TListaObj &lista) override;

    // Builds the rows from the preparation and the balance items; with the
    // comparison the mapped balances are summed and compared with the books.
    void MontaLinhas(bool comparacao);
    void spVerificaSaldosClick();
    bool EditaCelulaAtual();
    void EscolheRegistro() override;
    void spAtualizarClick() override;

    bool LayoutA() const { return FLayoutA; }
    bool UsaCentroCusto() const { return FUsaCentroCusto; }
    QString Empresas() const { return FCodEmp; }
    TPLANOS_TPLA_ECD_I157MGR *DAOPreparacao() const { return FDAOPreparacao; }
    // The inconsistency list of the last comparison (null before one).
    TInconsistencias_QZM *InconsistenciasSaldo() const { return FInconsistencias; }
    TEditorCelulaGrade *EditorCelula() const { return FEditor; }

    QToolButton *spVerificaSaldos = nullptr;
    QFrame *pnDescricao = nullptr;
    QLabel *lbConta = nullptr;
    QLabel *lbParticipante = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;
    bool PodeDeletarRegistro() override { return false; }
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
    void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                const TColunaGrid &coluna, int &indice) override;

private:
    void montaColunas();
    void montaPainelDescricao();
    void AtualizaDescricao();
    void salvaCelula(const QString &campo, int codigo);
    bool contaTemParticipante(int conta) const;

    int FCodPlaPadraoI157 = 0;
    int FCodPlaPadrao = 0;
    QString FCodEmp;
    int FContabilizacao = 0;
    int FPlanoCentroCusto = 0;
    bool FUsaCentroCusto = false;
    bool FLayoutA = false;
    TPLANOS_TPLA_ECD_I157MGR *FDAOPreparacao = nullptr;
    TSQLMGR *FSQLMGRAux = nullptr;
    std::unique_ptr<TListaSomaSaldosI157> FSomaSaldos;
    int FUltimaContaPreparada = 0;
    int FBmpLock = 0;
    QSet<int> FContasParticipantes;
    QPointer<TEdit_Codigo_Search_QZM> FEditPlano;
    TEditorCelulaGrade *FEditor = nullptr;
    TInconsistencias_QZM *FInconsistencias = nullptr;
};

void uConfiguraPreparacaoContasECDI157_Initialization();
void uConfiguraPreparacaoContasECDI157_Finalization();

} // namespace zorv
