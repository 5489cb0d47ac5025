#pragma once
// TfrImportacaoLancamentoViaPlanilha ("Importação de lançamentos via arquivo
// planilha"): the text import screen (uImportacaoLancamentoViaArquivo.h)
// reading a spreadsheet (.xlsx, .xls, or a ";"-separated .csv) through a
// stored spreadsheet layout. Differences:
//  - "Gerador:" takes spreadsheet layouts and must be filled with a known
//    code; choosing one puts the layout's default spreadsheet into an empty
//    "Arquivo:" (a name already typed stays);
//  - ckGerarNovaPlanilha: a spreadsheet of the entries not imported is
//    written after the import;
//  - before the worker runs (OnBeforeExecute) it is switched to the
//    spreadsheet layout, ";" between cells and the rejected-lines option;
//  - each run that completes counts one use of feature 43.
// With the marker file the older routine runs exactly as on the text screen
// (none of the above reaches it).

#include "integration/uImportacaoLancamentoViaArquivo.h"

namespace zorv {

class TDAOFactory;

class TfrImportacaoLancamentoViaPlanilha : public TfrImportacaoLancamentoViaArquivo {
    Q_OBJECT
public:
    explicit TfrImportacaoLancamentoViaPlanilha(QWidget *parent = nullptr);
    ~TfrImportacaoLancamentoViaPlanilha() override;

    static constexpr int kRecursoImportacaoPlanilha = 43;

    void edCodImpLancAfterSearch(TDAOFactory *encontrado);

    QCheckBox *ckGerarNovaPlanilha = nullptr;

protected:
    void OnBeforeExecute() override;
    int GetCodigoRecurso() override { return kRecursoImportacaoPlanilha; }
};

void uImportacaoLancamentoViaPlanilha_Initialization();
void uImportacaoLancamentoViaPlanilha_Finalization();

} // namespace zorv
