#pragma once
// The worker of an export screen: it writes one file (or a folder of files)
// for one company from the options its screen copies into it. The screen
// (TfrIntegracao_Empresa_Padrao_QZM) creates it in SetCriaDao, copies the
// options on confirmation and lets the inherited confirm run it; the worker
// reports what it finds in the screen's inconsistency list.
//
// Executa checks the common options (company, destination), runs Exporta,
// and answers whether the file was written: false when an option is
// missing or Exporta left errors in the list. A file left half written by a
// failing Exporta is the subclass's to remove (write to a temporary file
// and rename it at the end, as QSaveFile does).

#include <QDate>
#include <QObject>
#include <QString>

namespace zorv {

class TInconsistencias_QZM;

class TIntegracao_Padrao_MGR : public QObject {
    Q_OBJECT
public:
    explicit TIntegracao_Padrao_MGR(QObject *owner = nullptr);
    ~TIntegracao_Padrao_MGR() override;

    void SetCodEmp(int empresa) { m_empresa = empresa; }
    int CodEmp() const { return m_empresa; }
    // The file (or the folder) the worker writes into.
    void SetArquivo(const QString &arquivo) { m_arquivo = arquivo; }
    QString Arquivo() const { return m_arquivo; }
    void SetDataIni(const QDate &d) { m_dataIni = d; }
    void SetDataFim(const QDate &d) { m_dataFim = d; }
    QDate DataIni() const { return m_dataIni; }
    QDate DataFim() const { return m_dataFim; }
    // Where findings go; the worker does not own it.
    void SetInconsistencias(TInconsistencias_QZM *lista) { m_lista = lista; }
    TInconsistencias_QZM *Inconsistencias() const { return m_lista; }
    // Whether the destination is a folder (the worker names the files).
    void SetDestinoPasta(bool pasta) { m_pasta = pasta; }
    bool DestinoPasta() const { return m_pasta; }

    bool Executa();
    // How many runs wrote their file.
    int Execucoes() const { return m_execucoes; }

protected:
    // Checks of the subclass's own options; they add errors to the list.
    virtual void ConsisteOpcoes() {}
    // Writes the file; findings go to the list, failures raise.
    virtual void Exporta() = 0;

private:
    int m_empresa = 0;
    QString m_arquivo;
    QDate m_dataIni;
    QDate m_dataFim;
    TInconsistencias_QZM *m_lista = nullptr;
    bool m_pasta = false;
    int m_execucoes = 0;
};

} // namespace zorv
