#pragma once
// TfrRelatorio_Padrao_Empresa_Zorvanta: the product's company report. Over
// the framework's company report it adds what the accounting reports share:
//
//   the period      pnTopo holds gbData " Data " (edDatIni, edDatFin: the
//                   first and last day of the host's month) and
//                   rgContabilizacao " Contabilização " ("Fiscal",
//                   "Societária"; item index + 1 is the book). A screen that
//                   has no use for them hides them (gbData->hide()).
//   economic group  spGE with the menu pmGE: "Nenhum" (mi_NenhumGE) and one
//                   radio item per group of the company ("mi_" + code), read
//                   from ZORV_BASE_TGRPECO when that table exists; FCodGrpEco
//                   is the chosen group (0 none) and FListaEmp its companies
//                   ("1,2,3"; empty while the groups have no company list).
//                   Without groups spGE stays disabled.
//   currency        FCodigoIndice (0: reais). There is no currency register
//                   yet, so spTrocaMoeda stays hidden.
//   language        FCodigoIdioma (0: none, Portuguese), spTrocaIdioma with
//                   pmIdioma (hidden while no language can be chosen),
//                   FDAO_Itens (the language items, GetCampoIdiomaItens) and
//                   FDAO_Planos (the translated account names).
//   terms           the check boxes and settings of the opening and closing
//                   terms of the books (setImprimirTermo, ...), answered to
//                   the templates as variables.
//   signatures      spAssinatura (pmAss), spAssDigital, spAssCertificado,
//                   spAprendiz: hidden, there is no signature service.
//
// Report variables added: "Contabilizacao" (the book, 1 or 2), "Grupo
// econômico" / "GrupoEconomico" (FCodGrpEco), "ListaEmpresas" (FListaEmp),
// "Indice" (FCodigoIndice), "Idioma" (FCodigoIdioma), "NumeroLivro",
// "ImprimirTermo", "ImprimirCarimbo", "NaoImprimirEnderecoAssinatura",
// "NaoImprimirEndTermos", "ContadorTermo", "FrenteVersoTermo",
// "SocioEspecificoTermos"; the language items speak FCodigoIdioma.

#include "platform/report/TfrRelatorio_Empresa_Padrao_QZM.h"

class QActionGroup;
class QCheckBox;
class QGroupBox;

namespace zorv {

class TCONF_ITENS_IDIOMASMGR;
class TEdit_Date_Padrao_QZM;
class TPLANO_PADRAO_IDIOMASMGR;
class TRadioGroup_Padrao_QZM;

class TfrRelatorio_Padrao_Empresa_Zorvanta : public TfrRelatorio_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRelatorio_Padrao_Empresa_Zorvanta(QWidget *parent = nullptr);
    ~TfrRelatorio_Padrao_Empresa_Zorvanta() override;

    // --- book ---------------------------------------------------------------------
    // The book of rgContabilizacao: 1 fiscal, 2 corporate.
    int GetContabilizacao() const;
    // The book part of a title: empty unless mostrar; else " - Fiscal" for
    // item 0 and " - Societária" for item 1 (plain text: quote it to join it
    // to a title expression).
    QString getTituloContabilizacao(int indice, bool mostrar) const;

    // --- economic group -------------------------------------------------------------
    // Rebuilds pmGE for the company of edCODEMP (see above) and runs its click once.
    virtual void LoadGrupoEconomicoPopupMenu();
    // The handler of the group menu's items (sender: the item; null: the checked one).
    virtual void OnClickPopupMenu(QObject *sender);
    virtual void spGEClick();

    // --- terms ------------------------------------------------------------------------
    void setImprimirTermo(QAbstractButton *box) { m_imprimirTermo = box; }
    void setImprimirCarimbo(QAbstractButton *box) { m_imprimirCarimbo = box; }
    void setNaoImprimirEnderecoAssinatura(QAbstractButton *box) { m_naoEndAssinatura = box; }
    void setNaoImprimirEndTermos(QAbstractButton *box) { m_naoEndTermos = box; }
    void SetContadorTermo(int contador) { m_contadorTermo = contador; }
    void SetFrenteVersoTermo(bool frenteVerso) { m_frenteVersoTermo = frenteVerso; }
    bool GetImprimirTermo() const;

    // The company's data set for the templates (frxEmpresa).
    void setEmpresaDataSet(ClientDataSet *dataSet) { frxEmpresa = dataSet; }

    // --- overrides --------------------------------------------------------------------------
    bool GetPeriodoRelatorio(QDate &inicial, QDate &final) override;
    QString GetCampoIdiomaItens(const QString &chave) override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;

    // --- controls ----------------------------------------------------------------------------
    QFrame *pnTopo = nullptr;
    QGroupBox *gbData = nullptr;
    QLabel *lbDatIni = nullptr;
    TEdit_Date_Padrao_QZM *edDatIni = nullptr;
    QLabel *lbDatFin = nullptr;
    TEdit_Date_Padrao_QZM *edDatFin = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    QLabel *imBarraCad = nullptr;
    QCheckBox *ckImprimirDadosReferenciais = nullptr;   // hidden
    QToolButton *spGE = nullptr;
    QMenu *pmGE = nullptr;
    QActionGroup *agGE = nullptr;
    QToolButton *spTrocaMoeda = nullptr;                 // hidden
    QToolButton *spTrocaIdioma = nullptr;
    QMenu *pmIdioma = nullptr;
    QToolButton *spSelecionar = nullptr;                 // hidden
    QWidget *spSeparadorAssinaturas = nullptr;
    QToolButton *spAssinatura = nullptr;
    QMenu *pmAss = nullptr;
    QToolButton *spAssDigital = nullptr;
    QToolButton *spAssCertificado = nullptr;
    QToolButton *spAprendiz = nullptr;

    // --- fields --------------------------------------------------------------------------------
    int FCodigoIndice = 0;
    int FCodigoIdioma = 0;
    int FCodGrpEco = 0;
    QString FListaEmp;
    TCONF_ITENS_IDIOMASMGR *FDAO_Itens = nullptr;
    TPLANO_PADRAO_IDIOMASMGR *FDAO_Planos = nullptr;
    ClientDataSet *frxEmpresa = nullptr;
    int FNumeroLivro = 0;
    int FQuebrasPagina = 0;
    int FSocioEspecificoTermos = 0;

protected:
    void FormCreate() override;

private:
    // One builder per panel, called in this order by the constructor.
    void montaPainelTopo();
    void montaBotoesEmpresa();
    void montaIdiomas();

    QAbstractButton *m_imprimirTermo = nullptr;
    QAbstractButton *m_imprimirCarimbo = nullptr;
    QAbstractButton *m_naoEndAssinatura = nullptr;
    QAbstractButton *m_naoEndTermos = nullptr;
    int m_contadorTermo = 0;
    bool m_frenteVersoTermo = false;
};

} // namespace zorv
