/*
 * Turns the inherited file-import screen into one for spreadsheets by adjusting widgets it already
 * has and adding a checkbox. The constructor restricts the code lookup and hooks its search
 * result, which may fill the file editor. When the import is about to run, OnBeforeExecute copies
 * the screen's choices into the object returned by ImportacaoAtual, so the worker reads them from
 * there. The two free functions register and unregister the class and must use the same name.
 */
#include "integration/uImportacaoLancamentoViaPlanilha.h"

#include "platform/accounting/LookupKinds.h"
#include "platform/db/TDAOFactory.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace zorv {

TfrImportacaoLancamentoViaPlanilha::TfrImportacaoLancamentoViaPlanilha(QWidget *parent)
    : TfrImportacaoLancamentoViaArquivo(parent)
{
    setObjectName(QStringLiteral("frImportacaoLancamentoViaPlanilha"));
    setWindowTitle(QStringLiteral("Importação de lançamentos via arquivo planilha"));

    edCodImpLanc->SetTipoCodigo(tcGeradorImportLancamentoPlanilha);
    edCodImpLanc->SetAceitaRetornoNulo(false);
    edCodImpLanc->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *encontrado, bool &) {
        edCodImpLancAfterSearch(encontrado);
    };
    edARQUIVO->SetFiltro(QStringLiteral("Planilhas (*.xlsx);;Planilhas Excel 97-2003 (*.xls);;Arquivos CSV (*.csv)"));

    ckGerarNovaPlanilha = new QCheckBox(QStringLiteral("Gerar nova planilha com os lançamentos não importados"),
                                        pnCadastro_Padrao);
    ckGerarNovaPlanilha->setObjectName(QStringLiteral("ckGerarNovaPlanilha"));
    const QString balao = QStringLiteral("Quando marcada, durante a importação será gerado um arquivo Excel com os "
                                         "lançamentos que não foram importados.");
    ckGerarNovaPlanilha->setToolTip(balao);
    ckGerarNovaPlanilha->setWhatsThis(balao);
    // ProximaLinhaOpcoes supplies the row, so the checkbox goes into the inherited options grid
    // without a fixed position; it spans three columns.
    GradeOpcoes()->addWidget(ckGerarNovaPlanilha, ProximaLinhaOpcoes(), 0, 1, 3);
}

TfrImportacaoLancamentoViaPlanilha::~TfrImportacaoLancamentoViaPlanilha() = default;

void TfrImportacaoLancamentoViaPlanilha::edCodImpLancAfterSearch(TDAOFactory *encontrado)
{
    // The layout's default spreadsheet only fills an empty file name.
    if (!encontrado || !edARQUIVO->Diretorio().isEmpty())
        return;
    const QString padrao = edCodImpLanc->Campo(QStringLiteral("BDARQUIVO")).toString().trimmed();
    // A blank or spaces-only BDARQUIVO leaves the editor empty, because the value was trimmed
    // first.
    if (!padrao.isEmpty())
        edARQUIVO->SetDiretorio(padrao);
}

void TfrImportacaoLancamentoViaPlanilha::OnBeforeExecute()
{
    // The base runs first so that the assignments below have the last word on the import object.
    TfrImportacaoLancamentoViaArquivo::OnBeforeExecute();
    TImportacaoLancamentoContabilTxtMgr *imp = ImportacaoAtual();
    imp->SetEditCodGeradorImpLancPlan(edCodImpLanc);
    // The spreadsheet layout editor is set and the other one cleared together, so the import
    // object holds just one layout source.
    imp->SetEditCodGeradorImpLanc(nullptr);
    imp->FLimitador = QStringLiteral(";");
    imp->FGerarPlanilhaRejeitados = ckGerarNovaPlanilha->isChecked();
}

void uImportacaoLancamentoViaPlanilha_Initialization()
{
    RegisterClass<TfrImportacaoLancamentoViaPlanilha>(QStringLiteral("TfrImportacaoLancamentoViaPlanilha"));
}

void uImportacaoLancamentoViaPlanilha_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrImportacaoLancamentoViaPlanilha"));
}

} // namespace zorv
